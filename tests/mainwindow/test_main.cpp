// Test entry of the window tests: a QApplication, and a data folder of the
// test's own that the process keeps for all its tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "players/UUserManager.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Also when CTest lists the tests, which it does without their environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QTemporaryDir base;
  if (!base.isValid()) return 2;
  const std::string root = base.path().toStdString() + "/";
  kometora::GetDataFolder(root, root);
  return RUN_ALL_TESTS();
}
