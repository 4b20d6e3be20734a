#pragma once

#include <QWidget>

// What the editor's drop-downs share: a borderless window over the window of the control that
// opened it, placed one pixel below that control, gone when it loses the focus.
namespace corvale::editor {

class DropDownWindow : public QWidget {
  Q_OBJECT

 public:
  explicit DropDownWindow(QWidget* anchor);

  // Places the window under the anchor, shows and activates it.
  void ShowUnderAnchor();
  QWidget* Anchor() const { return anchor_; }
  // After a change of size: moved back onto the screen where it would leave it.
  void KeepOnScreen();

 signals:
  // Emitted once, however the window goes (choice, cancel, focus lost).
  void Closed();

 protected:
  // Called when the focus moves to another window; closes unless HoldOpen is set.
  virtual void LostFocus();
  // While a window of its own (a dialog, a message) has the focus, losing it must not close.
  void HoldOpen(bool hold) { holdOpen_ = hold; }

  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* anchor_;
  bool wasActive_ = false;
  bool holdOpen_ = false;
  bool closedSent_ = false;
};

}  // namespace corvale::editor
