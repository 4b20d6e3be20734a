/*
 * Builds the player's frameless main window and runs its start-up. The constructor creates the
 * popup menu with its About action and six timers, each of whose timeouts runs its handler inside
 * a HandlerScope. Form_Load then works in this order: it resolves the program and source folders,
 * may ask for the source drive, sets the icon, reads the package index from the executable,
 * creates the fixed pictures and clock labels, reads the error switches, loads the start menu and
 * plays the start sound. A failed package read shows an error, unloads the window and ends the
 * application.
 */
#include "player/menuwindow.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/foundation/cp1252.h"
#include "core/player/soundfiles.h"
#include "player/aboutbox.h"
#include "player/searchwindow.h"
#include "player/startup.h"

namespace corvale::player {

namespace {

// Shown when the package index cannot be read from the executable; the run then ends.
constexpr const char* kErrorLoadingInternalMenu = "Error in loading internal menu.";
// Period of Timer1, started once the base controls exist.
constexpr int kClockIntervalMs = 1000;

// The parent owns the timer, so Qt deletes it with the window.
QTimer* MakeTimer(QObject* parent, const char* name) {
  auto* timer = new QTimer(parent);
  timer->setObjectName(QString::fromLatin1(name));
  return timer;
}

// Reads the file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Start-up measurements (CORVALE_EXIT_ON_FIRST_PAINT): the run ends as soon as the window's
// first frame has been painted and flushed, skipping the teardown.
class FirstPaintExit : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning false lets every event go on to the window. The exit is queued with a zero delay so
  // that it runs after the paint has finished, and std::_Exit skips destructors and atexit
  // handlers.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
    return false;
  }
};

}  // namespace

QFont WindowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);  // 8 points at the menu's 96 dots per inch, whatever the system's
  return font;
}

// Measuring the height makes Qt resolve the font, so the window later finds it ready; the height
// itself is thrown away.
void PrepareFonts() { QFontMetrics(WindowFont()).height(); }

// objects_ starts with one entry, the unused slot 0, so that object numbers index it directly.
TfrmMenuCls::TfrmMenuCls(core::Prompter& prompter, PlayerEnvironment environment)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      prompter_(prompter),
      environment_(std::move(environment)),
      stream_(prompter, kApplicationTitle),
      objects_(1),
      messageCaption_(kApplicationTitle) {
  setObjectName(QStringLiteral("frmMenu"));
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setFont(WindowFont());
  setBackgroundRole(QPalette::Button);

  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* about = popupMenu_->addAction(style()->standardIcon(QStyle::SP_MessageBoxInformation),
                                         QStringLiteral("About"));
  about->setObjectName(QStringLiteral("About1"));
  connect(about, &QAction::triggered, this, [this] { ShowAboutBox(); });

  tmrARstr_ = MakeTimer(this, "tmrARstr");
  timer1_ = MakeTimer(this, "Timer1");
  timer2_ = MakeTimer(this, "Timer2");
  timer3_ = MakeTimer(this, "Timer3");
  timer4_ = MakeTimer(this, "Timer4");
  timer5_ = MakeTimer(this, "Timer5");
  // Connects a timer to a member handler, and wraps each call in a HandlerScope so that the
  // handler counts as running while it executes.
  const auto tick = [this](QTimer* timer, void (TfrmMenuCls::*handler)()) {
    connect(timer, &QTimer::timeout, this, [this, handler] {
      HandlerScope scope(*this);
      (this->*handler)();
    });
  };
  tick(tmrARstr_, &TfrmMenuCls::tmrARstr_Timer);
  tick(timer1_, &TfrmMenuCls::Timer1_Timer);
  tick(timer2_, &TfrmMenuCls::Timer2Timer);
  tick(timer3_, &TfrmMenuCls::Timer3_Timer);
  tick(timer4_, &TfrmMenuCls::Timer4_Timer);
  tick(timer5_, &TfrmMenuCls::Timer5Timer);

  // Only a first seed: Form_Load reseeds from the system clock once the first menu is up.
  random_.seed(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Only the presence of the variable counts, not its value.
  if (qEnvironmentVariableIsSet("CORVALE_EXIT_ON_FIRST_PAINT")) {
    installEventFilter(new FirstPaintExit(this));
  }
}

TfrmMenuCls::~TfrmMenuCls() = default;

// altFlag_ and lastAccessoryTag_ are reset on every call, a repeated one included. The remaining
// steps run once only, and a repeated call just returns true.
bool TfrmMenuCls::Form_Load() {
  altFlag_ = false;
  lastAccessoryTag_ = -2;
  if (loaded_) return true;
  loaded_ = true;

  ResolveFolders();
  AskSourceDrive();
  exeName_ = environment_.executablePath.filename().string();
  LoadIcon();
  regionApplied_ = false;
  regionIndex_ = 0;
  caption_.Clear();

  // Failure ends the run in this order: the message, Form_Unload (the exit sound), then the main
  // loop is left; false tells the caller.
  if (!package_.ReadPackageIndex(stream_, environment_.executablePath.string())) {
    prompter_.ShowMessageBox(kErrorLoadingInternalMenu, core::MessageKind::Error,
                             core::MessageButtons::Ok, messageCaption_);
    Form_Unload();
    EndApplication();
    return false;
  }

  CreateBaseControls();
  errorSwitches_ = core::ReadErrorSwitches(drives_.ToHostPath(programFolder_ + "err.txt"));
  LoadMenu(StartupMenuName());
  PlayStartSound();
  random_.seed(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return true;
}

void TfrmMenuCls::ResolveFolders() {
  // The disc drive maps to the volume root. The program folder is the executable's folder as a
  // Windows path, or that drive's root when no drive maps the folder.
  drives_.SetDrive(core::kDiscDrive, environment_.volumeRoot);
  const std::filesystem::path folder = environment_.executablePath.parent_path();
  programFolder_ =
      drives_.ToWindowsFolder(folder).value_or(std::string(1, core::kDiscDrive) + ":\\");
  sourceFolder_ = programFolder_;
}

// Acts only when remotezvlaunch.txt exists in the program folder, its first trimmed line is "?"
// and an askText function is set. A cancelled prompt keeps the current source folder.
void TfrmMenuCls::AskSourceDrive() {
  const std::filesystem::path marker = drives_.ToHostPath(programFolder_ + "remotezvlaunch.txt");
  std::error_code error;
  if (!std::filesystem::is_regular_file(marker, error)) return;
  if (FirstLineTrimmed(ReadWholeFile(marker)) == "?" && environment_.askText) {
    const std::optional<std::string> answer = environment_.askText(
        "Source Drive Letter",
        "Please enter the drive letter the target disc is in:", core::Cp1252ToUtf8(sourceFolder_));
    if (answer) {
      // An answer starting with '/' is a host folder, not a Windows path.
      if (!answer->empty() && answer->front() == '/') {
        // A host folder stands for a disc: it becomes the next free drive.
        const char letter = drives_.NextFreeLetter();
        // With no free letter (0), the answer is dropped and the source folder stays as it was.
        if (letter != 0) {
          drives_.SetDrive(letter, std::filesystem::path(*answer));
          sourceFolder_ = std::string(1, letter) + ":\\";
        }
      } else {
        // Any other answer is converted to CP1252, or kept as typed when the conversion fails.
        sourceFolder_ = core::Utf8ToCp1252(*answer).value_or(*answer);
      }
    }
  }
  // Reached on every path except a missing marker file, whatever the answer was.
  sourceFolder_ = WithBackslash(sourceFolder_);
}

void TfrmMenuCls::LoadIcon() {
  // For example, player.exe looks for player.ico in the program folder. A missing or unreadable
  // file leaves the default icon in place.
  const std::string stem = std::filesystem::path(exeName_).stem().string();
  const std::string iconName = core::Utf8ToCp1252(stem).value_or(stem) + ".ico";
  const std::filesystem::path icon = drives_.ToHostPath(programFolder_ + iconName);
  std::error_code error;
  if (!std::filesystem::is_regular_file(icon, error)) return;
  const QIcon loaded(QString::fromStdString(icon.string()));
  if (loaded.isNull()) return;
  setWindowIcon(loaded);
  QApplication::setWindowIcon(loaded);
}

std::string TfrmMenuCls::StartupMenuName() const {
  // A non-empty first argument picks the menu. Otherwise the package's first entry is used, and an
  // empty name when the package has none.
  if (!environment_.arguments.empty() && !environment_.arguments.front().empty()) {
    const std::string& argument = environment_.arguments.front();
    return MenuNameFromArgument(core::Utf8ToCp1252(argument).value_or(argument));
  }
  return package_.Count() > 0 ? package_.Name(0) : std::string();
}

void TfrmMenuCls::PlayStartSound() {
  // A start-sound file found from the source folder wins. Otherwise built-in sound 1 plays, but
  // only when the menu has built-in sounds.
  if (auto file = core::FirstExistingSound(core::StartSoundCandidates(sourceFolder_), drives_)) {
    PlaySoundFile(*file, false);
  } else if (menu_.builtInSounds != 0) {
    PlayBuiltInSound(1);
  }
}

void TfrmMenuCls::CreateBaseControls() {
  // Runs once. The background starts at 1×1 and is lowered below everything; AutoSize then resizes
  // it to its picture.
  if (baseControls_) return;
  baseControls_ = true;
  menBck_ = new PictureBox(this, PictureBox::Fit::AutoSize);
  menBck_->setObjectName(QStringLiteral("MenBck"));
  menBck_->setGeometry(0, 0, 1, 1);
  menBck_->lower();
  accessoryAnimation_ = new PictureBox(this, PictureBox::Fit::AutoSize);
  accessoryAnimation_->setObjectName(QStringLiteral("AccessoryAnimation"));
  accessoryArea_ = new PictureBox(this, PictureBox::Fit::Fixed);
  accessoryArea_->setObjectName(QStringLiteral("AccessoryArea"));
  accessoryArea_->setGeometry(8, 8, 16, 16);
  for (PictureBox* picture : {menBck_, accessoryAnimation_, accessoryArea_}) {
    // The window paints what lies under its pictures.
    picture->setAttribute(Qt::WA_NoSystemBackground);
    // Mouse moves reach the window's filter even with no button pressed.
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
  }
  timeLabel_ = new QLabel(this);
  timeLabel_->setObjectName(QStringLiteral("lblTime"));
  dateLabel_ = new QLabel(this);
  dateLabel_->setObjectName(QStringLiteral("lblDate"));
  for (QLabel* label : {timeLabel_, dateLabel_}) {
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    // Clicks pass through the labels to the controls under them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window paints the button face, whose text role would otherwise win over the clock
    // colour the menu sets.
    label->setForegroundRole(QPalette::WindowText);
    label->hide();
  }
  timer1_->start(kClockIntervalMs);
  // -1: no see-through colour until a menu sets one.
  seeThroughColour_ = -1;
  menu_.animationRate = 100;
}

void TfrmMenuCls::ShowAboutBox() {
  // The box is made on first use. Because aboutBox_ is a QPointer, it becomes null if the box is
  // deleted, and a new one is made then.
  if (aboutBox_ == nullptr) aboutBox_ = new AboutBox(this, windowIcon());
  aboutBox_->show();
  aboutBox_->raise();
}

void TfrmMenuCls::ProcessMessages() { QCoreApplication::processEvents(); }

void TfrmMenuCls::PlayBuiltInSound(int number) {
  // A null sound output keeps the player silent.
  if (environment_.sounds != nullptr) environment_.sounds->PlayBuiltIn(number);
}

void TfrmMenuCls::PlaySoundFile(const std::filesystem::path& hostPath, bool wait) {
  if (environment_.sounds != nullptr) environment_.sounds->PlayFile(hostPath, wait);
}

// Reads the object number from the last three characters of the name, e.g. "cmdButton012" gives
// 12. Shorter names, or names not ending in three digits ("Timer1" ends in "er1"), give 0, the
// unused slot.
int TfrmMenuCls::ObjectNumber(const QObject* control) {
  const QString name = control->objectName();
  if (name.size() < 3) return 0;
  bool ok = false;
  const int n = name.right(3).toInt(&ok);
  return ok ? n : 0;
}

}  // namespace corvale::player
