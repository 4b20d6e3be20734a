#pragma once

#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/colours/colourvalues.h"
#include "editor/dialogs/colours/dropdownwindow.h"

namespace corvale::editor {

// The see-through colour drop-down: "No Transparency" and the six palette colours a menu can
// make see-through, one row each with a sample, a name and a description.
class TfrmClrTransCls : public DropDownWindow {
  Q_OBJECT

 public:
  TfrmClrTransCls(ColourValues& values, QWidget* anchor, SeeThroughReceiver deliver);

  int HighlightedRow() const { return highlighted_; }
  // The row's place in the window.
  static QRect RowRect(int row);

  void Row_MouseDown(int row);
  void Row_MouseUp(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ColourValues& values_;
  SeeThroughReceiver deliver_;
  int highlighted_ = 0;
  int pressed_ = -1;
};

}  // namespace corvale::editor
