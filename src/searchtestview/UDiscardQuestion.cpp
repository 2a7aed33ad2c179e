/*
 * Turns the discard reasons into the German texts of the button, the note and the reason list,
 * asks the therapist for a reason in a modal list, and stamps a discard with the local time.
 * AskDiscardReason and DiscardedNote both go through DiscardReasonText, so the list and the note
 * show the same words.
 */
#include "searchtestview/UDiscardQuestion.h"

#include <QInputDialog>
#include <QStringList>

#include "records/UDateTime.h"

namespace kometora {

QString DiscardCaption(bool ADiscarded) {
  return ADiscarded ? QStringLiteral("&Wiederherstellen")
                    : QStringLiteral("Test &verwerfen …");
}

QString DiscardReasonText(TDiscardReason AReason) {
  const std::string_view name = DiscardReasonName(AReason);
  // The view's size is passed along, so the name need not end in a null character.
  return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString DiscardedNote(const TDiscard& AMark) {
  return QStringLiteral("Verworfen – %1").arg(DiscardReasonText(AMark.Reason));
}

std::optional<TDiscardReason> AskDiscardReason(QWidget* AOwner) {
  QStringList names;
  for (const TDiscardReason reason : DiscardReasons) names << DiscardReasonText(reason);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(
      AOwner, QStringLiteral("Kometora - Test verwerfen"),
      QStringLiteral("Warum wird der Test verworfen?\n"
                     "Er bleibt gespeichert und kann wiederhergestellt werden."),
      names, 0, false, &ok);
  // The choice maps back through its place in names, which keeps the order of DiscardReasons; a
  // cancelled dialog leaves ok false.
  const qsizetype index = names.indexOf(chosen);
  if (!ok || index < 0) return std::nullopt;
  return DiscardReasons[std::size_t(index)];
}

TDiscard DiscardedAt(std::chrono::system_clock::time_point AWhen, TDiscardReason AReason) {
  return {LocalDateTime(AWhen), AReason};
}

}  // namespace kometora
