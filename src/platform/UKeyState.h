// Which keys are held, as of the last key event the program processed: fed by
// every key press and release of the application's windows (auto-repeat
// ignored) and cleared when the application loses the foreground, so a key
// released in another program does not stay held here.
#pragma once

#include <QObject>
#include <set>

namespace kometora {

class TKeyState : public QObject {
  Q_OBJECT
 public:
  // Watches the application's key events from now on.
  explicit TKeyState(QObject* AParent = nullptr);
  ~TKeyState() override;

  bool IsDown(int AKey) const { return FDown.count(AKey) != 0; }
  void Press(int AKey) { FDown.insert(AKey); }
  void Release(int AKey) { FDown.erase(AKey); }
  void Clear() { FDown.clear(); }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  std::set<int> FDown;  // Qt key codes
};

}  // namespace kometora
