#pragma once

#include <QPixmap>
#include <QWidget>

// A picture control: shows a pixmap at its own size (auto-sized) or stretched to the control.
namespace corvale::player {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  enum class Fit { AutoSize, Stretch, Fixed };

  PictureBox(QWidget* parent, Fit fit);

  void SetPicture(const QPixmap& picture);
  void ClearPicture();
  const QPixmap& Picture() const { return picture_; }
  // The number the design keeps in a control's tag (the state or object it shows).
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Fit fit_;
  QPixmap picture_;
  int tag_ = 0;
};

}  // namespace corvale::player
