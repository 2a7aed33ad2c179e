// The settings dialog: the current player's options and the program-wide
// loudspeaker swap. Every key is written on OK, nothing on Cancel.
#pragma once

#include <QDialog>
#include <array>
#include <span>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace kometora {

class TUserManager;

// The run lengths offered, in minutes.
inline constexpr std::array<int, 7> MinuteChoices = {5, 8, 10, 12, 15, 20, 30};

// Index of the first entry nearest to AValue; -1 for an empty list.
int NearestIndex(std::span<const int> AValues, int AValue);

class TFormSettings : public QDialog {
  Q_OBJECT

 public:
  // Fills the dialog for AUsers.CurrentUser().
  TFormSettings(QWidget* AOwner, TUserManager& AUsers);

  // Shows the dialog modally for the current player; saves and answers true
  // when it was closed with OK. A refused write to the player file arrives
  // as the store's EUserStoreError; the dialog is gone by then.
  static bool Execute(QWidget* AOwner, TUserManager& AUsers);

  // Writes every option key and "Lautsprecher" from the controls.
  void Save();

  QLabel* LabelTitle = nullptr;
  QLabel* LabelDataFolder = nullptr;  // which data folder the options go to
  QGroupBox* GroupGeneral = nullptr;
  QCheckBox* CheckSound = nullptr;
  QCheckBox* CheckEngine = nullptr;
  QCheckBox* CheckSwap = nullptr;
  QGroupBox* GroupTherapist = nullptr;
  QLabel* LabelMinutes = nullptr;
  QComboBox* ComboMinutes = nullptr;
  QLabel* LabelTempo = nullptr;
  QSlider* TrackTempo = nullptr;
  QLabel* LabelTempoValue = nullptr;
  QLabel* LabelDrift = nullptr;
  QComboBox* ComboDrift = nullptr;
  QCheckBox* CheckDiagonal = nullptr;
  QCheckBox* CheckEmergency = nullptr;
  QCheckBox* CheckHunter = nullptr;
  QCheckBox* CheckStereo = nullptr;
  QCheckBox* CheckWide = nullptr;
  QLabel* LabelWideHint = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

 public slots:
  void TrackTempoChange();

 private:
  void CreateControls();
  void CreateGeneral();
  void CreateDataFolderLine();
  void CreateTherapist();
  void Fill();

  TUserManager& FUsers;
};

}  // namespace kometora
