/*
 * Serves as both the start-up splash and the About box, chosen by SplashMode. The picture is drawn
 * in code on a lime background. In Splash mode the lime pixels are cut out of the window's shape,
 * and the mask is recomputed on every resize. In About mode the lime is masked out of the pixmap
 * itself, so the dialog's own face shows through. Nothing closes the splash until StartCloseTimer
 * is called, and splashGone is emitted at most once, on the first accepted close.
 */
#include "editor/dialogs/tfrmsplashcls.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/version.h"
#include "platform/versioninfo.h"

namespace corvale::editor {

namespace {

constexpr int kPictureWidth = 360;
constexpr int kPictureHeight = 120;
// The key colour: any pixel drawn in exactly this green also becomes see-through.
const QColor kSeeThrough(0, 255, 0);

// The splash picture: a banner drawn in code, with lime where the window shows through.
QPixmap SplashPicture() {
  QPixmap picture(kPictureWidth, kPictureHeight);
  picture.fill(kSeeThrough);
  QPainter painter(&picture);
  // Without antialiasing, the rounded corners have no blended green edge pixels, which would
  // survive the exact-colour mask as a fringe.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QLinearGradient gradient(0, 0, kPictureWidth, kPictureHeight);
  gradient.setColorAt(0, QColor(24, 52, 110));
  gradient.setColorAt(1, QColor(60, 120, 200));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  // The 18-pixel corner radius leaves lime at the four corners; those are the only see-through
  // parts.
  painter.drawRoundedRect(QRect(0, 0, kPictureWidth, kPictureHeight), 18, 18);
  painter.setPen(Qt::white);
  QFont font(QStringLiteral("Arial"), 22, QFont::Bold);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, kPictureWidth, kPictureHeight - 30), Qt::AlignCenter,
                   QStringLiteral("Autorun Corvale"));
  font.setPointSize(10);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(0, 60, kPictureWidth, 40), Qt::AlignCenter, QStringLiteral("Menu Editor"));
  return picture;
}

}  // namespace

QString SplashVersionText(const QString& programFile) {
  // A version read from the program file wins; an empty result falls back to the version constants
  // compiled in, so the label is never just "VERSION: ".
  std::string version = platform::GetVersionNumber(programFile.toStdString(), 1);
  if (version.empty()) {
    version = platform::FormatVersion(
        {core::kVersionMajor, core::kVersionMinor, core::kVersionRelease, core::kVersionBuild}, 1);
  }
  return QStringLiteral("VERSION: ") + QString::fromStdString(version);
}

TfrmSplashCls::TfrmSplashCls(SplashMode mode, const QString& programFile, QWidget* parent)
    : QDialog(parent), mode_(mode) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("About Autorun Corvale"));
  if (mode == SplashMode::Splash) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  } else {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  }

  QPixmap picture = SplashPicture();
  if (mode == SplashMode::About) {
    // The about box keeps its frame and shape: the lime corners show the box's own face.
    picture.setMask(picture.createMaskFromColor(kSeeThrough, Qt::MaskInColor));
  }
  image1_ = new QLabel(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setPixmap(picture);
  image1_->setAlignment(Qt::AlignCenter);

  lblVersion_ = new QLabel(SplashVersionText(programFile), this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));

  auto* shortNotice = new QLabel(
      QStringLiteral("Autorun Corvale builds autorun menus for discs and sticks."), this);
  shortNotice->setObjectName(QStringLiteral("lblShortNotice"));
  shortNotice->setWordWrap(true);
  auto* longNotice = new QLabel(
      QStringLiteral("Autorun Corvale Menu Editor\n\n"
                     "Design menu windows, give every button its command and build the "
                     "autorun application that carries your menus on a disc or stick.\n\n"
                     "This program is provided as is, without warranty of any kind. The "
                     "menus you make and the applications you build with it are yours."),
      this);
  longNotice->setObjectName(QStringLiteral("lblLongNotice"));
  longNotice->setWordWrap(true);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("cmdClose"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  // The splash shows only the short notice; the About box shows the long notice and the Close
  // button.
  const bool about = mode == SplashMode::About;
  shortNotice->setVisible(!about);
  longNotice->setVisible(about);
  close->setVisible(about);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(image1_, 0, Qt::AlignHCenter);
  layout->addWidget(lblVersion_);
  layout->addWidget(shortNotice);
  layout->addWidget(longNotice);
  layout->addWidget(close, 0, Qt::AlignRight);
  // The height the wrapped notices need at this width, so that no sentence is cut off.
  const int width = kPictureWidth + 24;
  // heightForWidth comes from the layout with the hidden labels left out, so each mode gets its
  // own height.
  setFixedSize(width, heightForWidth(width));

  // Lime in the picture is see-through: the splash window leaves those pixels out.
  if (mode == SplashMode::Splash) {
    // MaskOutColor selects exactly the lime pixels, and this region is what gets removed. It stays
    // empty in About mode, where CutOutSeeThrough then does nothing.
    seeThrough_ = QRegion(picture.createMaskFromColor(kSeeThrough, Qt::MaskOutColor));
  }

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->availableGeometry();
    // Uses the available geometry, which leaves out areas such as the task bar, and centres the
    // window's own rectangle on it.
    move(desktop.center() - rect().center());
  }

  // Created but not started; only StartCloseTimer starts the countdown.
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  connect(timer1_, &QTimer::timeout, this, &TfrmSplashCls::Timer1_Timer);
}

void TfrmSplashCls::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The picture's position depends on the label's geometry, which a resize can change, so the mask
  // is rebuilt here.
  CutOutSeeThrough();
}

void TfrmSplashCls::CutOutSeeThrough() {
  if (seeThrough_.isEmpty()) return;
  // The label centres its picture.
  const QRect at = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                       QSize(kPictureWidth, kPictureHeight), image1_->geometry());
  // The window region minus the lime region, shifted from picture coordinates into window
  // coordinates.
  setMask(QRegion(rect()).subtracted(seeThrough_.translated(at.topLeft())));
}

void TfrmSplashCls::StartCloseTimer(int intervalMs) {
  timer1_->setInterval(intervalMs);
  timer1_->start();
}

void TfrmSplashCls::Timer1_Timer() {
  timer1_->stop();
  close();
}

void TfrmSplashCls::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  // Only an accepted close marks the splash gone; an ignored close leaves it open and emits
  // nothing.
  if (event->isAccepted()) MarkGone();
}

void TfrmSplashCls::MarkGone() {
  // This guard ensures splashGone is emitted at most once, however often the window closes.
  if (splashGone_) return;
  splashGone_ = true;
  emit splashGone();
}

}  // namespace corvale::editor
