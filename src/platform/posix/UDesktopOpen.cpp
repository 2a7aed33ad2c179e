#include "platform/UDesktopOpen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace kometora {

namespace {

constexpr int QueryTimeoutMs = 5000;
// A spreadsheet's type: asked for even where the desktop reads the file
// itself as plain text.
const QString CsvType = QStringLiteral("text/csv");

// The first line xdg-mime answers; nothing when it cannot be asked.
std::optional<QString> AskXdgMime(const QStringList& AArgs) {
  QProcess process;
  process.start(QStringLiteral("xdg-mime"), AArgs);
  if (!process.waitForFinished(QueryTimeoutMs) ||
      process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(QueryTimeoutMs);
    return std::nullopt;
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

// False only when the desktop answers that no program is registered.
bool DesktopHasProgram(const QString& AFile) {
  QStringList types = {CsvType};
  const std::optional<QString> fileType = AskXdgMime({"query", "filetype", AFile});
  if (fileType && !fileType->isEmpty() && *fileType != CsvType)
    types << fileType->section(';', 0, 0);
  for (const QString& type : types) {
    const std::optional<QString> program = AskXdgMime({"query", "default", type});
    if (!program || !program->isEmpty()) return true;
  }
  return false;
}

}  // namespace

bool OpenWithDesktop(const std::string& AFile) {
  const QString file = QString::fromStdString(AFile);
  // A file URL, never a command line: the name cannot change what runs.
  return DesktopHasProgram(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace kometora
