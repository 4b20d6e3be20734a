#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTime>
#include <QTransform>

#include "core/formats/menufile.h"
#include "core/formats/regionstring.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/utils.h"
#include "core/player/caption.h"
#include "core/player/placement.h"
#include "pictures/clocklabel.h"
#include "platform/clocktext.h"
#include "platform/windowshape.h"
#include "player/menupreload.h"
#include "player/menuwindow.h"
#include "player/nativeshape.h"
#include "player/pictures.h"

namespace corvale::player {

namespace {

constexpr const char* kMenuCouldNotBeRead = "Menu could not be read.";
constexpr const char* kNotVersion8 =
    "Application Terminating\r\rInternal menu is not an Autorun Corvale Version 8 menu.\rYou "
    "must save your menu in the Version 8 Menu Editor\rbefore compiling into your Autorun "
    "Executable.";
constexpr int kCloseDelayMs = 600;
constexpr int kCaptionIntervalMs = 160;

QString Text(const std::string& cp1252) {
  return QString::fromStdString(core::Cp1252ToUtf8(cp1252));
}

}  // namespace

void TfrmMenuCls::LoadMenu(const std::string& name) {
  ++menuGeneration_;
  activeObject_ = 0;
  // An activation this load interrupted gives up (it sees the new generation); the new menu
  // activates its own default object.
  activating_ = false;
  currentMenuName_ = name;
  hide();

  core::TZVMenu loaded;
  std::vector<core::DeferredFrame> deferred;
  if (!ReadMenuFromPackage(name, loaded, deferred)) return;
  menu_ = std::move(loaded);
  deferred_ = std::move(deferred);
  deferredDamageShown_ = false;
  frameCache_.Clear();
  pixelRatio_ = devicePixelRatioF();

  // The objects' first pictures first, while the background and the fonts may still be on
  // their way on other threads.
  for (int n = 1; n <= menu_.objectCount; ++n) {
    const auto kind = static_cast<core::ObjectKind>(menu_.Object(n).kind);
    if (kind == core::ObjectKind::GraphicalButton || kind == core::ObjectKind::PlacedImage) {
      FramePixmap(n, core::ImageState::Up, kind == core::ObjectKind::PlacedImage ? 1 : 0);
    }
  }
  ApplySettings();
  for (int n = 1; n <= menu_.objectCount; ++n) {
    CreateObjectControls(n);
    ApplyObject(n);
  }
  UpdateClock();
  TakeFirstPictures();
  menBck_->SetPicture(FramePixmap(0, core::ImageState::Up, 0));
  menBck_->move(0, 0);
  PlaceWindow(menu_.screenPosition);
  ApplyWindowRegion(1);
  ShowObjects();

  CountFrames();
  // The keyboard starts at the default button, or else at the first object that takes it (the
  // controls that had it are gone); the focus it gets when the window comes to the front
  // activates nothing by itself.
  if (menu_.defaultButton > 0) FocusObject(menu_.defaultButton, false, Qt::ActiveWindowFocusReason);
  for (int n = 1; n <= menu_.objectCount && !HasObjectFocus(); ++n) {
    FocusObject(n, false, Qt::ActiveWindowFocusReason);
  }
  show();
  // Shown again after a menu switch, the window must take the keyboard again too. Hiding it
  // made it stop being the active window, while the platform may still count it as focused
  // and so never announce the focus again: the keyboard would then reach controls that never
  // hear of it.
  if (QGuiApplication::focusWindow() == windowHandle() && QApplication::activeWindow() != this) {
    QApplication::setActiveWindow(this);
  }
  activateWindow();
  if (menu_.animationRate > 0) {
    timer3_->start(menu_.animationRate);
  } else {
    timer3_->stop();
  }
  if (menu_.animateCaption != 0) {
    timer4_->start(kCaptionIntervalMs);
  } else {
    timer4_->stop();
  }
  ProcessMessages();
  ready_ = true;
  ProcessMessages();
  if (menu_.defaultButton > 0) ActivateObject(menu_.defaultButton);
  ShowAccessory(-2);
  ShowExpiryNotice();
}

bool TfrmMenuCls::ReadMenuFromPackage(const std::string& name, core::TZVMenu& menu,
                                      std::vector<core::DeferredFrame>& deferred) {
  const auto refuse = [this](const std::string& text, core::MessageKind kind) {
    stream_.CloseMenuStream();
    prompter_.ShowMessageBox(text, kind, core::MessageButtons::Ok, messageCaption_);
    hide();
    CloseProgram();
    return false;
  };
  // A damaged earlier menu leaves the flag set; each load starts clean.
  stream_.ClearLoadError();
  if (environment_.preload != nullptr && environment_.preload->Pending()) {
    if (std::optional<PreloadedMenu> preloaded =
            environment_.preload->Take(environment_.executablePath, name)) {
      if (preloaded->overBudget) {
        return refuse(core::PictureBudgetText(preloaded->pictureBytes), core::MessageKind::Error);
      }
      DiscardObjectControls();
      DropMenu();
      menu = std::move(preloaded->menu);
      deferred = std::move(preloaded->deferred);
      firstPictures_ = std::move(preloaded->firstPictures);
      if (preloaded->loadError) {
        stream_.SetLoadError();
        // A message without caption of its own shows the application title, which the
        // menu's title has become by now.
        prompter_.ShowMessageBox(core::kErrorLoadingMenuData, core::MessageKind::Warning,
                                 core::MessageButtons::Ok, core::Cp1252ToUtf8(menu.title));
      }
      return true;
    }
  }
  if (!stream_.OpenMenuStream(environment_.executablePath.string(), "", core::StreamMode::Read,
                              false) ||
      !package_.FindPackageEntry(stream_, name) || stream_.LoadError()) {
    return refuse(kMenuCouldNotBeRead, core::MessageKind::Error);
  }
  core::MenuHeader header;
  if (!core::ReadMenuHeader(stream_, header)) {
    return refuse(kMenuCouldNotBeRead, core::MessageKind::Error);
  }
  DiscardObjectControls();
  DropMenu();
  if (header.major < core::kCurrentMenuMajor) {
    return refuse(kNotVersion8, core::MessageKind::Information);
  }
  core::MenuReadReport report;
  core::ReadMenuBody(stream_, menu, header, PlayerReadOptions(menu, false), report);
  // A menu whose pictures were too large to read has nothing to show.
  if (report.overBudget) {
    return refuse(core::PictureBudgetText(report.pictureBytes), core::MessageKind::Error);
  }
  stream_.CloseMenuStream();
  deferred = std::move(report.deferredFrames);
  if (stream_.LoadError()) {
    prompter_.ShowMessageBox(core::kErrorLoadingMenuData, core::MessageKind::Warning,
                             core::MessageButtons::Ok, core::Cp1252ToUtf8(menu.title));
  }
  return true;
}

void TfrmMenuCls::DiscardObjectControls() {
  for (std::size_t n = 1; n < objects_.size(); ++n) {
    ObjectControls& controls = objects_[n];
    // A handler of one of these controls may be running (a click that opened another menu),
    // and Qt may still be delivering its event: they lose their names and events now and are
    // deleted once no handler runs. deleteLater is not enough: a message pump further out
    // than the handler would delete them while their event is still being delivered.
    for (QWidget* control : {static_cast<QWidget*>(controls.winBtn.data()),
                             static_cast<QWidget*>(controls.imgBtn.data()),
                             static_cast<QWidget*>(controls.keyBtn.data())}) {
      if (control == nullptr) continue;
      control->removeEventFilter(this);
      control->disconnect(this);
      control->setObjectName(QString());
      retiredControls_.emplace_back(control);
    }
  }
  // Hidden only once all are deaf: a hidden focused control hands the focus on to the next
  // one, which would take it for the user's move.
  for (const QPointer<QWidget>& control : retiredControls_) {
    if (control != nullptr) control->hide();
  }
  objects_.resize(1);
  if (handlersRunning_ == 0) QTimer::singleShot(0, this, [this] { DeleteRetiredControls(); });
}

void TfrmMenuCls::DeleteRetiredControls() {
  if (handlersRunning_ > 0) return;  // the last handler to return asks again
  std::vector<QPointer<QWidget>> retired;
  retired.swap(retiredControls_);
  for (const QPointer<QWidget>& control : retired) delete control.data();
}

TfrmMenuCls::HandlerScope::HandlerScope(TfrmMenuCls& window) : window_(window) {
  ++window_.handlersRunning_;
}

TfrmMenuCls::HandlerScope::~HandlerScope() {
  if (--window_.handlersRunning_ == 0 && !window_.retiredControls_.empty()) {
    // Not now: Qt may go on delivering the event to the control once this handler returns.
    QTimer::singleShot(0, &window_, [window = &window_] { window->DeleteRetiredControls(); });
  }
}

void TfrmMenuCls::ApplySettings() {
  const QString title = Text(menu_.title);
  setWindowTitle(title);
  applicationTitle_ = title.toStdString();
  caption_.SetTitle(menu_.title);

  const core::AreaRect& area = menu_.accessoryArea;
  accessoryArea_->setGeometry(Logical(area.left), Logical(area.top), Logical(area.width),
                              Logical(area.height));
  accessoryArea_->ClearPicture();
  accessoryArea_->show();

  const std::uint32_t colour = menu_.clockColour.Colour();
  pictures::StyleClockLabel(*timeLabel_, menu_.timeFont, colour, font());
  pictures::StyleClockLabel(*dateLabel_, menu_.dateFont, colour, font());
  timeLabel_->move(Logical(menu_.timeLabelPos.left), Logical(menu_.timeLabelPos.top));
  dateLabel_->move(Logical(menu_.dateLabelPos.left), Logical(menu_.dateLabelPos.top));
  timeLabel_->setVisible(menu_.showTime != 0);
  dateLabel_->setVisible(menu_.showDate != 0);

  seeThroughColour_ =
      menu_.transparentColour >= 1 ? static_cast<int>(core::QBColor(menu_.transparentColour)) : -1;
  accessoryAnimation_->move(Logical(menu_.accessoryAnimationPos.left),
                            Logical(menu_.accessoryAnimationPos.top));
  // The old menu's animation picture goes with it.
  accessoryAnimation_->SetTag(0);
  accessoryAnimation_->hide();
}

void TfrmMenuCls::CreateObjectControls(int n) {
  if (static_cast<int>(objects_.size()) <= n) objects_.resize(static_cast<std::size_t>(n) + 1);
  ObjectControls& controls = objects_[static_cast<std::size_t>(n)];
  const QString number = QString::asprintf("%.3d", n);

  auto* winBtn = new QPushButton(QStringLiteral("Button &%1").arg(n), this);
  winBtn->setObjectName(QStringLiteral("WinBtn") + number);
  winBtn->setFocusPolicy(Qt::StrongFocus);
  winBtn->resize(97, 25);
  winBtn->hide();
  winBtn->setMouseTracking(true);
  winBtn->installEventFilter(this);
  connect(winBtn, &QPushButton::clicked, this, [this, winBtn] {
    HandlerScope scope(*this);
    cmdButton_Click(ObjectNumber(winBtn));
  });
  winBtn->raise();

  auto* imgBtn = new PictureBox(this, PictureBox::Fit::Stretch);
  imgBtn->setObjectName(QStringLiteral("ImgBtn") + number);
  imgBtn->setAttribute(Qt::WA_NoSystemBackground);
  imgBtn->hide();
  imgBtn->setMouseTracking(true);
  imgBtn->installEventFilter(this);

  auto* keyBtn = new QPushButton(this);
  keyBtn->setObjectName(QStringLiteral("KeyBtn") + number);
  keyBtn->setFocusPolicy(Qt::StrongFocus);
  keyBtn->setGeometry(-40, -40, 20, 20);
  keyBtn->installEventFilter(this);
  connect(keyBtn, &QPushButton::clicked, this, [this, keyBtn] {
    HandlerScope scope(*this);
    btnShortcut_Click(ObjectNumber(keyBtn));
  });
  keyBtn->raise();
  keyBtn->show();

  controls.winBtn = winBtn;
  controls.imgBtn = imgBtn;
  controls.keyBtn = keyBtn;
  controls.animation = core::ObjectAnimation();
}

void TfrmMenuCls::ApplyObject(int n) {
  const core::TZVButton& object = menu_.Object(n);
  ObjectControls& controls = objects_[static_cast<std::size_t>(n)];
  const QPoint corner(Logical(object.left), Logical(object.top));
  controls.imgBtn->move(corner);
  controls.winBtn->move(corner);
  controls.keyBtn->setText(QStringLiteral("&") + Text(object.shortcutKey));
  if (object.Is(core::ObjectKind::WindowsButton)) {
    controls.keyBtn->hide();
    controls.winBtn->setText(Text(object.caption));
  }
  controls.winBtn->resize(std::max(0, Logical(object.width)), std::max(0, Logical(object.height)));
  controls.imgBtn->resize(controls.winBtn->size());
}

void TfrmMenuCls::ShowObjects() {
  using core::ObjectKind;
  for (int n = 1; n <= menu_.objectCount; ++n) {
    const core::TZVButton& object = menu_.Object(n);
    ObjectControls& controls = objects_[static_cast<std::size_t>(n)];
    switch (static_cast<ObjectKind>(object.kind)) {
      case ObjectKind::GraphicalButton:
        controls.imgBtn->SetPicture(FramePixmap(n, core::ImageState::Up, 0));
        controls.imgBtn->show();
        break;
      case ObjectKind::WindowsButton:
        controls.winBtn->show();
        break;
      case ObjectKind::TextButton:
        controls.imgBtn->SetPicture(PngPixmap(object.objectImage));
        controls.imgBtn->show();
        break;
      case ObjectKind::PlacedImage:
        controls.imgBtn->SetPicture(FramePixmap(n, core::ImageState::Up, 1));
        controls.imgBtn->show();
        break;
      case ObjectKind::PlacedText:
      case ObjectKind::PlacedShape:
        // Inert: the pointer passes through to the background.
        controls.imgBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
        controls.winBtn->hide();
        controls.keyBtn->hide();
        controls.imgBtn->SetPicture(PngPixmap(object.objectImage));
        controls.imgBtn->show();
        break;
    }
  }
}

void TfrmMenuCls::PlaceWindow(int position) {
  const QScreen* screen =
      this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  const QSize size = menBck_->size();
  const core::Point origin = core::PlaceWindowOrigin(
      position, screenRect.width(), screenRect.height(), size.width(), size.height());
  setGeometry(screenRect.left() + origin.left, screenRect.top() + origin.top, size.width(),
              size.height());
}

void TfrmMenuCls::ApplyWindowRegion(int index) {
  regionIndex_ = index;
  if (!regionApplied_ && seeThroughColour_ == -1) return;
  // In picture pixels, which are device pixels.
  const QSize pictureSize = menBck_->Picture().isNull()
                                ? (QSizeF(menBck_->size()) * pixelRatio_).toSize()
                                : menBck_->Picture().size();
  const QRegion pixels = seeThroughColour_ != -1 ? platform::RegionFromString(menu_.regionString)
                                                 : QRegion(QRect(QPoint(0, 0), pictureSize));
  if (pixelRatio_ == 1.0) {
    setMask(pixels);
  } else {
    setMask(QTransform::fromScale(1.0 / pixelRatio_, 1.0 / pixelRatio_).map(pixels));
    // Qt rounds that mask back to device pixels rect by rect; the X server gets the exact one.
    SetNativeShape(*this, pixels);
  }
  regionApplied_ = true;
}

void TfrmMenuCls::CloseProgram() {
  hide();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    setGeometry(screen->geometry().width(), screen->geometry().height(), 0, 0);
  }
  timer2_->start(kCloseDelayMs);
}

void TfrmMenuCls::ShowExpiryNotice() {
  const QDate today = QDate::currentDate();
  if (!core::ExpiryNoticeDue(menu_.expiryYear, menu_.expiryMonth, menu_.expiryDay,
                             menu_.expiryMessage, {today.year(), today.month(), today.day()})) {
    return;
  }
  prompter_.ShowMessageBox(core::Cp1252ToUtf8(menu_.expiryMessage), core::MessageKind::Information,
                           core::MessageButtons::Ok, "Expiration Information");
}

void TfrmMenuCls::UpdateClock() {
  const QLocale locale = QLocale::system();
  timeLabel_->setText(platform::ClockTimeText(locale, QTime::currentTime()));
  dateLabel_->setText(platform::ClockDateText(locale, QDate::currentDate()));
  // A hidden label's size shows nowhere; sizing it would load its font for nothing.
  for (QLabel* label : {timeLabel_, dateLabel_}) {
    if (!label->isHidden()) label->adjustSize();
  }
}

TfrmMenuCls::ObjectControls* TfrmMenuCls::Controls(int n) {
  if (n < 1 || n >= static_cast<int>(objects_.size())) return nullptr;
  return &objects_[static_cast<std::size_t>(n)];
}

const TfrmMenuCls::ObjectControls* TfrmMenuCls::Controls(int n) const {
  if (n < 1 || n >= static_cast<int>(objects_.size())) return nullptr;
  return &objects_[static_cast<std::size_t>(n)];
}

QPushButton* TfrmMenuCls::WindowButton(int n) const {
  const ObjectControls* controls = Controls(n);
  return controls != nullptr ? controls->winBtn.data() : nullptr;
}

PictureBox* TfrmMenuCls::ImageControl(int n) const {
  const ObjectControls* controls = Controls(n);
  return controls != nullptr ? controls->imgBtn.data() : nullptr;
}

QPushButton* TfrmMenuCls::ShortcutButton(int n) const {
  const ObjectControls* controls = Controls(n);
  return controls != nullptr ? controls->keyBtn.data() : nullptr;
}

QPixmap TfrmMenuCls::FramePixmap(int n, core::ImageState state, int frame) {
  if (n < 0 || n > menu_.objectCount) return {};
  if (const QPixmap* cached = frameCache_.Find(n, static_cast<int>(state), frame)) return *cached;
  const core::Bitmap* picture = menu_.Object(n).frames.Get(state, frame);
  // Needed before its turn: inflated now.
  if (picture != nullptr && core::IsDeferredPlaceholder(*picture) &&
      !InflateDeferred(n, state, frame)) {
    return {};
  }
  picture = menu_.Object(n).frames.Get(state, frame);
  if (picture == nullptr) return {};
  return frameCache_.Store(n, static_cast<int>(state), frame,
                           ScreenPixmap(FrameImage(*picture), pixelRatio_));
}

QPixmap TfrmMenuCls::PngPixmap(const core::PngPicture& picture) const {
  return ScreenPixmap(PngImage(picture), pixelRatio_);
}

int TfrmMenuCls::Logical(int pixels) const {
  return pixelRatio_ == 1.0 ? pixels : qRound(pixels / pixelRatio_);
}

}  // namespace corvale::player
