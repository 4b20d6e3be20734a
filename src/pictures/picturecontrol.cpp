#include "pictures/picturecontrol.h"

#include <QPainter>

namespace corvale::pictures {

PictureControl::PictureControl(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {}

void PictureControl::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  FitToPicture();
  update();
}

void PictureControl::ClearPicture() {
  picture_ = QPixmap();
  update();
}

void PictureControl::SetFit(Fit fit) {
  fit_ = fit;
  if (!picture_.isNull()) FitToPicture();
  update();
}

void PictureControl::FitToPicture() {
  // In units: a picture marked with the screen's pixel ratio takes fewer units than pixels.
  if (fit_ == Fit::AutoSize) resize(picture_.deviceIndependentSize().toSize());
}

void PictureControl::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  if (fit_ == Fit::Stretch) {
    // Stretched pictures keep hard pixel edges, as the menu shows them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), picture_);
  } else {
    painter.drawPixmap(0, 0, picture_);
  }
}

}  // namespace corvale::pictures
