#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

class QLabel;

namespace corvale::editor {

class PickSurface;
class PickMagnifier;

// "Color Picker": the picture in a scroll box; the colour under the pointer shows below it,
// magnified; a click takes that pixel's colour and closes with OK.
class TfrmClrPickCls : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmClrPickCls(const QImage& picture, QWidget* parent = nullptr);

  std::optional<QRgb> PickedColour() const { return picked_; }
  // Handlers of the picture.
  void imgPicture_MouseMove(QPoint point);
  void imgPicture_MouseDown(QPoint point);

 private:
  QImage picture_;
  std::optional<QRgb> picked_;
  PickSurface* surface_ = nullptr;
  PickMagnifier* magnifier_ = nullptr;
  QLabel* sample_ = nullptr;
  QLabel* values_ = nullptr;
};

}  // namespace corvale::editor
