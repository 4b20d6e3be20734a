/*
 * Declares the shadow depth drop-down. framed_ holds the highlighted depth, or -1 for none, and
 * pressed_ holds the entry under a left-button press until the release.
 */
#pragma once

#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/colours/dropdownwindow.h"

namespace corvale::editor {

// The shadow depth drop-down: "None" and small previews of the depths 1 to 5.
class TfrmShadowSets : public DropDownWindow {
  Q_OBJECT

 public:
  TfrmShadowSets(QWidget* anchor, int currentDepth, ShadowDepthReceiver deliver);

  int FramedDepth() const { return framed_; }

  void Entry_MouseDown(int depth);
  void Entry_MouseUp(int depth);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ShadowDepthReceiver deliver_;
  int framed_ = -1;
  int pressed_ = -1;
};

}  // namespace corvale::editor
