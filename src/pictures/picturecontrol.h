#pragma once

#include <QPixmap>
#include <QWidget>

// A picture control: shows a pixmap at its own size (auto-sized), stretched to the control, or
// from the top-left corner of a control of fixed size.
namespace corvale::pictures {

class PictureControl : public QWidget {
  Q_OBJECT

 public:
  enum class Fit { AutoSize, Stretch, Fixed };

  PictureControl(QWidget* parent, Fit fit);

  void SetPicture(const QPixmap& picture);
  void ClearPicture();
  const QPixmap& Picture() const { return picture_; }
  Fit FitMode() const { return fit_; }
  // An auto-sized control takes its picture's size at once.
  void SetFit(Fit fit);
  // The number a control keeps in its tag: the state or frame a button's control shows,
  // the hover object of an accessory area.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void FitToPicture();

  Fit fit_;
  QPixmap picture_;
  int tag_ = 0;
};

}  // namespace corvale::pictures
