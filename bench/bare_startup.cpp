// The floor for the program's start-up: a bare Qt Widgets program that does
// what the program's first show does on screen, and nothing else. A
// frameless window over the whole monitor, then, from the event loop, a
// modal dialog. The start-up benchmark measures both programs alike.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

int ShowDialog(QWidget& AOwner) {
  QDialog dialog(&AOwner);
  dialog.setWindowTitle(QStringLiteral("Bare - Dialog"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Bare Qt Widgets program")));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                   &QDialog::accept);
  layout->addWidget(buttons);
  return dialog.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("Bare"));
  QPalette black = window.palette();
  black.setColor(QPalette::Window, Qt::black);
  window.setPalette(black);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window.setGeometry(screen->geometry());
  window.show();
  QTimer::singleShot(0, &window, [&window] {
    ShowDialog(window);
    QCoreApplication::quit();
  });
  return app.exec();
}
