#pragma once

#include <QPixmap>
#include <QWidget>

// An image control of the canvas: shows a pixmap at its own size (auto-sized), stretched to the
// control, or from the top-left corner of a control of fixed size.
namespace corvale::editor {

class ImageControl : public QWidget {
  Q_OBJECT

 public:
  enum class Fit { AutoSize, Stretch, Fixed };

  ImageControl(QWidget* parent, Fit fit);

  void SetPicture(const QPixmap& picture);
  void ClearPicture();
  const QPixmap& Picture() const { return picture_; }
  Fit FitMode() const { return fit_; }
  void SetFit(Fit fit);
  // The number the design keeps in a control's tag: the Up frame an object's control shows, the
  // hover object of the accessory text area.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Fit fit_;
  QPixmap picture_;
  int tag_ = 0;
};

}  // namespace corvale::editor
