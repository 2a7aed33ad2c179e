// What the program does around its main window, shared by the program and
// the build of it that counts its frames (bench/): the application's name
// and texts, and the window over the whole monitor.
#pragma once

#include <memory>

class QApplication;

namespace kometora {

class TFormMain;

// Names the application and its version, installs the German texts, and
// keeps the program running when a message box closes: the main window
// ends it.
void PrepareApplication(QApplication& AApp);

// The main window, shown over the whole primary screen and listening to
// the system's signals to end.
std::unique_ptr<TFormMain> ShowMainWindow();

}  // namespace kometora
