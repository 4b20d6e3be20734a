#include "editor/dialogs/menuprops/tfrmsampbackcls.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace corvale::editor {

TfrmSampBackCls::TfrmSampBackCls(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("frmSampBack"));
  setWindowTitle(QStringLiteral("Background Preview"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kSamplePreviewCloseCheckMs);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    close();
  });
}

void TfrmSampBackCls::ShowPicture(const QImage& picture) {
  picture_ = picture;
  // The window's size is the picture's in screen pixels, whatever the pixel ratio.
  const qreal ratio = devicePixelRatioF();
  const QSize size(qRound(picture.width() / ratio), qRound(picture.height() / ratio));
  setGeometry(kSamplePreviewLeft, kSamplePreviewTop, size.width(), size.height());
  update();
}

void TfrmSampBackCls::CloseWhenFinished() { Timer1->start(); }

void TfrmSampBackCls::paintEvent(QPaintEvent* event) {
  if (picture_.isNull()) return;
  // One picture pixel per screen pixel: the exposed area's pixels, drawn as they are.
  QPainter painter(this);
  const QRect area = event->rect();
  const qreal ratio = devicePixelRatioF();
  painter.drawImage(
      area, picture_,
      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

}  // namespace corvale::editor
