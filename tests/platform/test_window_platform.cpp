// The window's platform layer: the idle hook's Done contract, also inside a
// modal loop, signals turned into calls on the user-interface thread, and
// the program's question box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QEventLoop>
#include <QLocale>
#include <QMessageBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/UIdleHook.h"
#include "platform/UQuestionBox.h"
#include "platform/USignalCloser.h"
#include "platform/UTranslations.h"

namespace kometora {
namespace {

// Runs the event loop for about AMs milliseconds.
void RunFor(int AMs) {
  QEventLoop loop;
  QTimer::singleShot(AMs, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(IdleHookTest, DoneFalseKeepsCallingDoneTrueWaitsForEvents) {
  for (bool done : {false, true}) {
    int calls = 0;
    TIdleHook hook([&](bool& ADone) {
      ++calls;
      ADone = done;
    });
    RunFor(200);
    if (done)
      EXPECT_LT(calls, 20) << "an idle program must block between events";
    else
      EXPECT_GT(calls, 100) << "a live run must never block";
  }
}

TEST(IdleHookTest, IsCalledInsideAModalMessageBox) {
  int calls = 0;
  bool boxOpen = false;
  int callsWhileOpen = 0;
  TIdleHook hook([&](bool& ADone) {
    ++calls;
    if (boxOpen) ++callsWhileOpen;
    ADone = false;
  });
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kometora"),
                  QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
  QTimer::singleShot(200, &box, [&] { box.done(QMessageBox::No); });
  boxOpen = true;
  box.exec();
  boxOpen = false;
  EXPECT_GT(callsWhileOpen, 20);
}

TEST(SignalCloserTest, EachStopSignalArrivesInTheEventLoop) {
  std::vector<int> received;
  TSignalCloser closer([&](int ASignal) { received.push_back(ASignal); });
  for (int s : {SIGTERM, SIGINT}) ::raise(s);
  for (int i = 0; i < 50 && received.size() < 2; ++i) RunFor(10);
  EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
}

// The terminal that started the program hanging up ends neither the program
// (the default action would) nor its session.
TEST(SignalCloserTest, AHangupIsNoReasonToClose) {
  std::vector<int> received;
  TSignalCloser closer([&](int ASignal) { received.push_back(ASignal); });
  ::raise(SIGHUP);
  RunFor(100);
  EXPECT_TRUE(received.empty());
}

// A child forked without a new program (as libraries do before exec) keeps
// the handlers; a signal that reaches only the child must not arrive here.
TEST(SignalCloserTest, ASignalToAForkedChildDoesNotCloseTheProgram) {
  std::vector<int> received;
  TSignalCloser closer([&](int ASignal) { received.push_back(ASignal); });
  for (int s : {SIGINT, SIGTERM}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::raise(s);  // the handler runs in the child and returns
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
  }
  RunFor(100);
  EXPECT_TRUE(received.empty());
  ::raise(SIGTERM);  // the program's own signal still arrives
  for (int i = 0; i < 50 && received.empty(); ++i) RunFor(10);
  EXPECT_EQ(received, std::vector<int>{SIGTERM});
}

// Message boxes say "Ja" and "Nein" whatever the system's locale is.
TEST(TranslationsTest, QtsOwnButtonsSpeakGerman) {
  ASSERT_TRUE(InstallGermanTranslations(*qApp));
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kometora"),
                  QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
}

// The program's question: Enter answers "Nein", and a name with markup signs
// is shown as written. The box is answered as soon as it is the modal one.
TEST(QuestionBoxTest, EnterAnswersNeinAndTheTextIsShownAsWritten) {
  const QString question = QStringLiteral("Spieler \"<b>Anna</b>\" löschen?");
  QMessageBox* seen = nullptr;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = box;
    EXPECT_EQ(box->text(), question);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
  });
  poll.start(10);
  EXPECT_FALSE(AskNoByDefault(nullptr, question));
  EXPECT_NE(seen, nullptr);
}

}  // namespace
}  // namespace kometora

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Also when CTest lists the tests, which it does without their environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
