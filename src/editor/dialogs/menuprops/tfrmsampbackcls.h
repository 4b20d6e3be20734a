#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

// The background wizard's preview: a borderless window at the top left of the screen showing
// the picture as it is made, one picture pixel per screen pixel.
namespace corvale::editor {

inline constexpr int kSamplePreviewLeft = 10;
inline constexpr int kSamplePreviewTop = 10;
inline constexpr int kSamplePreviewCloseCheckMs = 200;

class TfrmSampBackCls : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmSampBackCls(QWidget* parent = nullptr);

  // Takes the picture and fits the window to it. The picture may share its pixels with the
  // caller's, who then keeps them until the next ShowPicture.
  void ShowPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  // Timer1 closes the window on its next tick once the wizard has finished.
  void CloseWhenFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QTimer* Timer1 = nullptr;
};

}  // namespace corvale::editor
