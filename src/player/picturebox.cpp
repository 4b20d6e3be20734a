/*
 * Shows one pixmap: at the top-left corner, or stretched over the whole control for Fit::Stretch.
 * With AutoSize, setting a picture resizes the control to the pixmap.
 */
#include "player/picturebox.h"

#include <QPainter>

namespace corvale::player {

PictureBox::PictureBox(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {
  // The control is not cleared before painting, so where it has no picture, what lies beneath
  // shows through.
  setAttribute(Qt::WA_NoSystemBackground);
}

void PictureBox::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  // The size is in points: a 200-pixel-wide pixmap at device ratio 2 resizes the control to 100
  // wide.
  if (fit_ == Fit::AutoSize) resize(picture_.deviceIndependentSize().toSize());
  update();
}

void PictureBox::ClearPicture() {
  picture_ = QPixmap();
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  if (fit_ == Fit::Stretch) {
    painter.drawPixmap(rect(), picture_);
  } else {
    painter.drawPixmap(0, 0, picture_);
  }
}

}  // namespace corvale::player
