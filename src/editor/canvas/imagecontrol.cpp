/*
 * Holds one pixmap and paints it according to its fit. AutoSize resizes the control to the
 * pixmap's device-independent size, Stretch scales the pixmap over the whole control, and any
 * other fit draws it unscaled at the top-left.
 */
#include "editor/canvas/imagecontrol.h"

#include <QPainter>

namespace corvale::editor {

ImageControl::ImageControl(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {}

void ImageControl::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  if (fit_ == Fit::AutoSize) resize(picture_.deviceIndependentSize().toSize());
  update();
}

void ImageControl::ClearPicture() {
  picture_ = QPixmap();
  update();
}

void ImageControl::SetFit(Fit fit) {
  fit_ = fit;
  if (fit_ == Fit::AutoSize && !picture_.isNull()) {
    resize(picture_.deviceIndependentSize().toSize());
  }
  update();
}

void ImageControl::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  if (fit_ == Fit::Stretch) {
    // No smoothing, so scaled pixels keep hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), picture_);
  } else {
    painter.drawPixmap(0, 0, picture_);
  }
}

}  // namespace corvale::editor
