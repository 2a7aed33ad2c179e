/*
 * Builds the settings dialog from fixed positions, fills its controls from the current player's
 * stored options, and writes them back on OK. The constructor runs CreateControls before Fill, so
 * every control exists before a value is set. Execute shows the dialog modally and calls Save only
 * when it was accepted. Player options go to the player's section, while the loudspeaker swap is
 * written program-wide.
 */
#include "settings/UFormSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <cstdlib>
#include <memory>

#include "help/UHelp.h"
#include "settings/USettings.h"
#include "platform/UFileUtil.h"
#include "platform/UUiFont.h"
#include "players/UUserManager.h"

namespace kometora {

namespace {

QString MinuteText(int AMinutes) { return QString("%1 Minuten").arg(AMinutes); }

// A check box caption broken into lines at blanks so that it fits AWidth
// (a check box does not wrap its text by itself).
QString Wrapped(const QString& AText, const QFont& AFont, int AWidth) {
  const QFontMetrics metrics(AFont);
  QStringList lines;
  QString line;
  for (const QString& word : AText.split(' ')) {
    const QString candidate = line.isEmpty() ? word : line + ' ' + word;
    // A word joins the current line while the joined text fits AWidth. The non-empty test puts a
    // single word wider than AWidth on a line of its own, so no empty line is emitted before it.
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > AWidth) {
      lines << line;
      line = word;
    } else {
      line = candidate;
    }
  }
  // The last line is added after the loop, so an empty text gives one empty line.
  lines << line;
  return lines.join('\n');
}

QCheckBox* Check(QWidget* AParent, const QString& AText, int AX, int AY,
                 int AHeight = 21) {
  auto* box = new QCheckBox(AText, AParent);
  // Every check box is 440 pixels wide. AHeight grows for a wrapped caption: the two-line stereo
  // box uses 40.
  box->setGeometry(AX, AY, 440, AHeight);
  return box;
}

QLabel* Label(QWidget* AParent, const QString& AText, int AX, int AY) {
  auto* label = new QLabel(AText, AParent);
  label->move(AX, AY);
  // Only the position is given, so adjustSize sizes the label to its text.
  label->adjustSize();
  return label;
}

}  // namespace

int NearestIndex(std::span<const int> AValues, int AValue) {
  int best = -1;
  long long bestDistance = 0;
  for (std::size_t i = 0; i < AValues.size(); ++i) {
    // The difference is taken in long long, so it cannot overflow even between extreme int values.
    const long long distance = std::llabs(static_cast<long long>(AValues[i]) - AValue);
    // Strict less-than keeps the earlier index on a tie. For 9 in {5, 8, 10, ...}, both 8 and 10
    // are 1 away, and index 1 wins.
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

TFormSettings::TFormSettings(QWidget* AOwner, TUserManager& AUsers)
    : QDialog(AOwner), FUsers(AUsers) {
  CreateControls();
  Fill();
  AddHelpKey(this, THelpPage::hpSettings);
}

void TFormSettings::CreateControls() {
  setWindowTitle("Kometora - Einstellungen");
  setFixedSize(500, 604);
  setFont(UiFont(13));
  LabelTitle = new QLabel(this);
  LabelTitle->setFont(UiFont(16, true));
  LabelTitle->move(16, 14);
  CreateGeneral();
  CreateTherapist();
  ButtonOK = new QPushButton("OK", this);
  ButtonOK->setGeometry(298, 562, 90, 30);
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton("Abbrechen", this);
  ButtonCancel->setGeometry(394, 562, 90, 30);
  CreateDataFolderLine();
  // Without this, Cancel would become the default button while it has the focus. With it, Enter
  // still presses OK.
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Beside the buttons, shortened in the middle; the whole path as a tip. On
// several PCs sharing a folder it tells where the options are kept.
void TFormSettings::CreateDataFolderLine() {
  const QString folder = QString::fromStdString(DisplayPath(FolderOf(FUsers.FileName())));
  LabelDataFolder = new QLabel(this);
  LabelDataFolder->setGeometry(16, 566, 270, 22);
  LabelDataFolder->setFont(UiFont(11));
  // The width is read after setGeometry, so the text is cut to fit the label's 270 pixels.
  LabelDataFolder->setText(LabelDataFolder->fontMetrics().elidedText(
      "Datenordner: " + folder, Qt::ElideMiddle, LabelDataFolder->width()));
  LabelDataFolder->setToolTip(folder);
}

void TFormSettings::CreateGeneral() {
  GroupGeneral = new QGroupBox(" Allgemein ", this);
  GroupGeneral->setGeometry(16, 46, 468, 110);
  CheckSound = Check(GroupGeneral, "Klänge (Explosionen, Energiepille, Raumschiffe)", 16, 24);
  CheckEngine = Check(GroupGeneral, "Motorgeräusch des Raumschiffs", 16, 50);
  CheckSwap = Check(GroupGeneral,
                    "Lautsprecher tauschen (Boxen stehen links/rechts vertauscht)", 16, 76);
}

void TFormSettings::CreateTherapist() {
  QGroupBox* g = GroupTherapist = new QGroupBox(" Therapeut ", this);
  g->setGeometry(16, 168, 468, 380);
  LabelMinutes = Label(g, "Spieldauer", 16, 28);
  ComboMinutes = new QComboBox(g);
  ComboMinutes->setGeometry(140, 24, 310, 25);
  LabelTempo = Label(g, "Tempo", 16, 62);
  TrackTempo = new QSlider(Qt::Horizontal, g);
  TrackTempo->setGeometry(132, 54, 210, 32);
  // The range comes from OptionDefs, so the slider offers only tempos that the loader keeps. Steps
  // of 5 from 70 land on 100 and on 120.
  TrackTempo->setRange(OptionDefs.Tempo.Min, OptionDefs.Tempo.Max);
  TrackTempo->setTickInterval(5);
  TrackTempo->setTickPosition(QSlider::TicksBelow);
  TrackTempo->setSingleStep(5);
  TrackTempo->setPageStep(10);
  LabelTempoValue = new QLabel(g);
  LabelTempoValue->setGeometry(350, 62, 100, 17);
  LabelDrift = Label(g, "Schiff wandert", 16, 96);
  ComboDrift = new QComboBox(g);
  ComboDrift->setGeometry(140, 92, 310, 25);
  CheckDiagonal = Check(g, "Schräg fliegende Asteroiden (mit steigender Schwierigkeit)", 16, 134);
  CheckEmergency = Check(g, "Notfallkristall und Notfallwaffe (Leertaste)", 16, 164);
  CheckHunter = Check(g, "Ufo, das langsam und gezielt schießt", 16, 194);
  const QString stereo = "Geräusche vor allem aus dem Lautsprecher der vernachlässigten Seite";
  // Wrapped at 400 pixels in the dialog's font, which is set before CreateTherapist runs. The box
  // is 40 pixels high to hold two lines.
  CheckStereo = Check(g, Wrapped(stereo, font(), 400), 16, 224, 40);
  CheckWide = Check(g, "Ganze Bildschirmbreite nutzen (Breitbild)", 16, 294);
  LabelWideHint = new QLabel(
      "Sterne und Asteroiden laufen dann über den ganzen Monitor. Aus: 4:3 wie "
      "in den älteren Versionen, schwarze Ränder.", g);
  LabelWideHint->setGeometry(36, 320, 420, 50);
  LabelWideHint->setWordWrap(true);
  LabelWideHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelWideHint->setFont(UiFont(12));
  QPalette hint = LabelWideHint->palette();
  // Gives the hint the colour of disabled text, while the label itself stays enabled.
  hint.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::WindowText));
  LabelWideHint->setPalette(hint);
  connect(TrackTempo, &QSlider::valueChanged, this, &TFormSettings::TrackTempoChange);
}

void TFormSettings::Fill() {
  const std::string& player = FUsers.CurrentUser();
  const TPlayerOptions options = LoadPlayerOptions(FUsers, player);
  LabelTitle->setText("Einstellungen für " + QString::fromStdString(player));
  LabelTitle->adjustSize();
  CheckSound->setChecked(options.Sound);
  CheckEngine->setChecked(options.Engine);
  CheckSwap->setChecked(SpeakersSwapped(FUsers));
  CheckWide->setChecked(options.Wide);
  CheckDiagonal->setChecked(options.Diagonal);
  CheckEmergency->setChecked(options.Emergency);
  CheckStereo->setChecked(options.Stereo);
  CheckHunter->setChecked(options.Hunter);
  ComboMinutes->clear();
  for (const int minutes : MinuteChoices) ComboMinutes->addItem(MinuteText(minutes));
  // A stored value that is not in the list selects the nearest choice. For example, 60 selects 30,
  // and Save then writes 30 back even if the player never touched the box.
  ComboMinutes->setCurrentIndex(NearestIndex(MinuteChoices, options.Minutes));
  TrackTempo->setValue(options.Tempo);
  // This is called directly because setValue emits valueChanged only on a change. After setRange
  // the slider already sits at 70, so a stored tempo of 70 would leave the label empty.
  TrackTempoChange();
  ComboDrift->clear();
  for (const TDriftText& text : DriftTexts) ComboDrift->addItem(text.Choice);
  // The loader has already held the drift to 0..3, and DriftTexts has one entry per value, so this
  // index is in range.
  ComboDrift->setCurrentIndex(options.Drift);
}

void TFormSettings::TrackTempoChange() {
  const int tempo = TrackTempo->value();
  LabelTempoValue->setText(tempo == 100 ? QString("100 % (normal)")
                                        : QString("%1 %").arg(tempo));
}

void TFormSettings::Save() {
  const TOptionDefs& D = OptionDefs;
  FUsers.SetUserString(D.Sound.Key, FlagText(CheckSound->isChecked()));
  FUsers.SetUserString(D.Engine.Key, FlagText(CheckEngine->isChecked()));
  // Stored with SetProgramString, not per player, because SpeakersSwapped reads it back with
  // GetProgramString.
  FUsers.SetProgramString(SpeakersKey,
                          CheckSwap->isChecked() ? SpeakersSwappedText : SpeakersNormalText);
  const int minutes = ComboMinutes->currentIndex();
  // The guard skips the write when no entry is selected (-1), which leaves the stored value as it
  // was.
  if (minutes >= 0 && minutes < static_cast<int>(MinuteChoices.size()))
    FUsers.SetUserString(D.Minutes.Key, std::to_string(MinuteChoices[minutes]));
  FUsers.SetUserString(D.Tempo.Key, std::to_string(TrackTempo->value()));
  const int drift = ComboDrift->currentIndex();
  if (drift >= 0) FUsers.SetUserString(D.Drift.Key, std::to_string(drift));
  FUsers.SetUserString(D.Diagonal.Key, FlagText(CheckDiagonal->isChecked()));
  FUsers.SetUserString(D.Emergency.Key, FlagText(CheckEmergency->isChecked()));
  FUsers.SetUserString(D.Stereo.Key, FlagText(CheckStereo->isChecked()));
  FUsers.SetUserString(D.Hunter.Key, FlagText(CheckHunter->isChecked()));
  FUsers.SetUserString(D.Wide.Key, FlagText(CheckWide->isChecked()));
}

bool TFormSettings::Execute(QWidget* AOwner, TUserManager& AUsers) {
  // unique_ptr deletes the dialog on every way out of Execute, including a throw from Save.
  const auto dialog = std::make_unique<TFormSettings>(AOwner, AUsers);
  // Escape or closing the window also rejects the dialog, so Save is skipped.
  if (dialog->exec() != QDialog::Accepted) return false;
  dialog->Save();
  return true;
}

}  // namespace kometora
