#pragma once

#include <QDialog>
#include <span>

class QCheckBox;
class QLabel;

// First-use tips: one text per tip number, each with "Do not show this message again."
namespace corvale::editor {

inline constexpr int kTipTextCount = 9;  // tips 0..8; the settings keep 15 flags

// Tip n's text (UTF-8), empty outside 0..8.
const char* TipText(int n);

class TfrmFUTipCls : public QDialog {
  Q_OBJECT

 public:
  TfrmFUTipCls(int tipNumber, QWidget* parent = nullptr);

  // True only when "OK" closed the window with the box ticked.
  bool DismissForever() const { return dismissForever_; }

  QCheckBox* Check1() const { return check1_; }
  QLabel* TipLabel() const { return label1_; }
  void cmdOK_Click();

 private:
  bool dismissForever_ = false;
  QCheckBox* check1_ = nullptr;
  QLabel* label1_ = nullptr;
};

// Shows tip n modally unless tipDismissed[n] is set; "OK" with the box ticked sets it (to 1).
// Returns whether the tip was shown. Numbers outside the flags show nothing.
bool ShowTip(int n, std::span<int> tipDismissed, QWidget* parent);

}  // namespace corvale::editor
