/*
 * Shows a picture for picking a colour. PickSurface draws the picture unscaled and reports pointer
 * moves and left clicks to the dialog. On each move the dialog updates the sample, the RGB text
 * and the magnifier; on a click it stores the pixel under the pointer and accepts. The surface and
 * the magnifier share the dialog's RGB32 copy of the picture, so coordinates from the surface
 * index it directly. Cancel rejects and leaves PickedColour empty.
 */
#include "editor/dialogs/colours/tfrmclrpickcls.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

namespace corvale::editor {

namespace {
constexpr QSize kMinimumSize{490, 200};
// The count is odd so the pointer's pixel has four neighbours on each side; at kZoom 8 the
// magnifier is 72 pixels square.
constexpr int kMagnified = 9;  // pixels of the picture across the magnifier
constexpr int kZoom = 8;
}  // namespace

// The picture at one screen pixel per picture pixel, reporting the pointer.
class PickSurface final : public QWidget {
 public:
  PickSurface(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setObjectName(QStringLiteral("imgPicture"));
    setFixedSize(picture_.size());
    // Tracking delivers moves with no button held, so the magnifier follows the bare pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
  }
  std::function<void(QPoint)> moved;
  std::function<void(QPoint)> clicked;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // Widget coordinates equal picture coordinates, because the surface is the picture's size at
    // device pixel ratio 1.
    if (moved) moved(event->position().toPoint());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && clicked) clicked(event->position().toPoint());
  }

 private:
  QImage picture_;
};

// The pixels around the pointer, enlarged, the one under it outlined.
class PickMagnifier final : public QWidget {
 public:
  PickMagnifier(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setObjectName(QStringLiteral("imgMagnifier"));
    setFixedSize(kMagnified * kZoom, kMagnified * kZoom);
  }
  void SetCentre(QPoint centre) {
    centre_ = centre;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const int half = kMagnified / 2;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        const QPoint p = centre_ + QPoint(dx, dy);
        // Cells beyond the picture's edge keep the dark fill.
        if (!picture_.rect().contains(p)) continue;
        painter.fillRect((dx + half) * kZoom, (dy + half) * kZoom, kZoom, kZoom,
                         QColor(picture_.pixel(p)));
      }
    }
    painter.setPen(Qt::black);
    // The centre cell spans 32-39. The black frame runs 31-40 and the white one 30-41 around it,
    // so the outline shows on both light and dark pixels.
    painter.drawRect(half * kZoom - 1, half * kZoom - 1, kZoom + 1, kZoom + 1);
    painter.setPen(Qt::white);
    painter.drawRect(half * kZoom - 2, half * kZoom - 2, kZoom + 3, kZoom + 3);
  }

 private:
  QImage picture_;
  // This point is far outside the picture, so before the first move every cell is skipped and the
  // magnifier shows only dark.
  QPoint centre_{-100, -100};
};

// Converting to RGB32 makes pixel() return an opaque colour whatever the source format.
TfrmClrPickCls::TfrmClrPickCls(const QImage& picture, QWidget* parent)
    : QDialog(parent), picture_(picture.convertToFormat(QImage::Format_RGB32)) {
  // A ratio of 1 keeps one widget pixel per picture pixel on scaled screens, so pointer positions
  // index the picture directly.
  picture_.setDevicePixelRatio(1.0);
  setObjectName(QStringLiteral("frmClrPick"));
  setWindowTitle(QStringLiteral("Color Picker"));
  setSizeGripEnabled(true);
  setMinimumSize(kMinimumSize);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("sbPicture"));
  surface_ = new PickSurface(picture_, scroll);
  scroll->setWidget(surface_);
  surface_->moved = [this](QPoint p) { imgPicture_MouseMove(p); };
  surface_->clicked = [this](QPoint p) { imgPicture_MouseDown(p); };

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlBottom"));
  auto* row = new QHBoxLayout(panel);
  magnifier_ = new PickMagnifier(picture_, panel);
  sample_ = new QLabel(panel);
  sample_->setObjectName(QStringLiteral("pnlColour"));
  sample_->setFixedSize(48, kMagnified * kZoom);
  sample_->setFrameShape(QFrame::Box);
  auto* texts = new QVBoxLayout;
  auto* hint = new QLabel(
      QStringLiteral("Just click the area of the picture you would like to set as the color."),
      panel);
  hint->setWordWrap(true);
  values_ = new QLabel(panel);
  values_->setObjectName(QStringLiteral("lblColour"));
  texts->addWidget(hint);
  texts->addWidget(values_);
  texts->addStretch();
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), panel);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  // Rejecting leaves picked_ empty, which is how PickedColour tells a cancel from a pick.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(magnifier_);
  row->addWidget(sample_);
  row->addLayout(texts, 1);
  row->addWidget(cancel, 0, Qt::AlignBottom);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(scroll, 1);
  layout->addWidget(panel);

  // Large enough for the whole picture where the screen allows it.
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  // The limit is nine tenths of the screen's available size, or 1024 by 768 when there is no
  // screen.
  const QSize room = screen != nullptr ? screen->availableSize() * 9 / 10 : QSize(1024, 768);
  const QSize wanted = picture_.size() + QSize(4, 4 + panel->sizeHint().height());
  // Example: an 800 by 600 picture with a 90-high panel wants 804 by 694, which fits inside 1728
  // by 936 on a 1920 by 1040 area. A 100 by 100 picture is raised to the 490 by 200 minimum, and
  // that minimum also wins on a screen too small for it.
  resize(wanted.expandedTo(kMinimumSize).boundedTo(room.expandedTo(kMinimumSize)));
}

void TfrmClrPickCls::imgPicture_MouseMove(QPoint point) {
  // pixel() needs a point inside the picture, and moves during a held press can report points
  // outside the surface.
  if (!picture_.rect().contains(point)) return;
  const QRgb colour = picture_.pixel(point);
  // The style sheet's background shows the colour under the pointer in the sample box.
  sample_->setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor(colour).name()));
  values_->setText(
      QStringLiteral("RGB(%1, %2, %3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour)));
  magnifier_->SetCentre(point);
}

void TfrmClrPickCls::imgPicture_MouseDown(QPoint point) {
  if (!picture_.rect().contains(point)) return;
  // The pixel is stored before accept(), so the opener can read it once the dialog reports
  // acceptance.
  picked_ = picture_.pixel(point);
  accept();
}

}  // namespace corvale::editor
