/*
 * The editor's main window. The constructor builds the commands, menus, tool bars, the tab widget
 * of pages, the status bar, the drawer and the timers. It then starts a single-shot timer, so that
 * startup (splash, drawer controls, settings, menu list, then a menu from the command line or the
 * start dialog) runs once the event loop is turning. Shared state lives in WorkspaceState. The
 * environment supplies the dialogs, prompter and callbacks, so commands such as expiry and menu
 * properties run a dialog through env_.dialogs and apply only the confirmed result through
 * state_->edit.Change. Settings are read at startup and written on close. Destruction removes the
 * pages before the editing layer.
 */
#include "editor/workspace/tmdiform1cls.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "core/foundation/cp1252.h"
#include "editor/canvas/menucanvas.h"
#include "editor/dialogs/helptopics.h"
#include "editor/editing/canvaseditor.h"
#include "editor/workspace/workspacestate.h"

namespace corvale::editor {
namespace {

// Intervals in milliseconds: the 500 ms clock timer, the delay before startup, the 10 ms drag
// timer, the splash's countdown and the poll of that countdown.
constexpr int kClockInterval = 500;
constexpr int kStartupDelay = 10;
constexpr int kDragInterval = 10;
constexpr int kSplashCloseAfter = 330;
constexpr int kSplashPoll = 20;

// The main window's hint display: tool tips of the window's controls are held back while the
// author has switched them off.
class ToolTipFilter : public QObject {
 public:
  // show_ refers to the setting inside state_, so switching hints on or off takes effect at once,
  // without reinstalling the filter. The window owns the filter, so it is deleted with the window.
  ToolTipFilter(QWidget* window, const bool& show)
      : QObject(window), window_(window), show_(show) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true swallows the event. Only tool tips are held back, only while hints are off,
    // and only for widgets whose top-level window is this one, so dialogs keep theirs.
    if (event->type() != QEvent::ToolTip || show_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && widget->window() == window_;
  }

 private:
  QWidget* window_;
  const bool& show_;
};

}  // namespace

// env_ is moved in first because state_ is built from its prompter and undo folder.
TMDIForm1Cls::TMDIForm1Cls(WorkspaceEnvironment environment, QWidget* parent)
    : QMainWindow(parent),
      env_(std::move(environment)),
      state_(std::make_unique<WorkspaceState>(*env_.prompter, env_.undoFolder)) {
  setObjectName("MDIForm1");
  setWindowTitle(kEditorCaption);
  setMinimumSize(640, 400);
  // Startup calls pumpMessages without checking it, so a missing one is replaced by plain event
  // processing.
  if (!env_.pumpMessages) env_.pumpMessages = [] { QCoreApplication::processEvents(); };

  BuildCommands();
  BuildMenus();
  BuildStandardToolbar();
  BuildFormattingToolbar();
  BuildObjectToolbar();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  setCentralWidget(PageControl1);
  // closingSlot is raised while a page is being removed (and in the destructor), so tab switches
  // caused by the removal do not rebuild a page.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (!state_->closingSlot) ShowPage();
  });

  BuildStatusBar();
  SetStatusPanels("Autorun Corvale", QString::fromStdString(" Version: " + env_.version));

  // Parks the shared editing controls while no object uses them.
  pnlDrawer = new QWidget(this);
  pnlDrawer->setObjectName("pnlDrawer");
  pnlDrawer->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kClockInterval);
  Timer1->start();
  Timer3 = new QTimer(this);
  Timer3->setObjectName("Timer3");
  Timer3->setInterval(kDragInterval);
  Timer3->start();
  BuildEditing();
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setSingleShot(true);
  connect(Timer2, &QTimer::timeout, this, &TMDIForm1Cls::Timer2_Timer);
  // The 10 ms delay lets the constructor return and the window appear before the blocking startup
  // work in Timer2_Timer begins.
  Timer2->start(kStartupDelay);

  // Installed on the whole application, because tool tip events reach each widget separately.
  qApp->installEventFilter(new ToolTipFilter(this, state_->settings.showToolTips));
  // No menu is open yet, so the document commands start disabled.
  EnableDocumentCommands(false, true);
}

TMDIForm1Cls::~TMDIForm1Cls() {
  // The pages refer to the slots' menus: they go first, without page changes handled meanwhile,
  // each giving the shared controls back to the drawer.
  state_->closingSlot = true;
  // The map is moved out and then cleared, so CanvasOf finds no page during the teardown.
  const std::map<int, MenuCanvas*> pages = std::move(state_->canvases);
  state_->canvases.clear();
  for (const auto& [slot, canvas] : pages) {
    // Each canvas is detached first, which returns the shared controls to the drawer so they are
    // not deleted along with the page.
    canvasEditor_->DetachCanvas(*canvas);
    canvas->SetMouseHandler({});
    delete canvas;
  }
  // The editing layer watches the shared controls and reaches the state: it goes before both.
  state_->edit.SetListener({});
  delete canvasEditor_;
  canvasEditor_ = nullptr;
}

void TMDIForm1Cls::CreateDrawerControls() {
  // Tab-order markers and selection handles are shared by every page; they wait on the drawer
  // until the tab-order display or a selection places them.
  for (int k = 1; k <= kTabOrderMarkers; ++k) {
    auto* marker = new QLabel(pnlDrawer);
    // Names are zero-padded to three digits: marker 7 is "TabOrd007", and the first handle is
    // "Handle000".
    marker->setObjectName(QString("TabOrd%1").arg(k, 3, 10, QChar('0')));
    marker->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    marker->setAutoFillBackground(true);
    marker->setBackgroundRole(QPalette::ToolTipBase);
    marker->setForegroundRole(QPalette::ToolTipText);
    marker->setAlignment(Qt::AlignCenter);
    marker->resize(kTabOrderMarkerWidth, kTabOrderMarkerHeight);
    marker->hide();
  }
  static constexpr Qt::CursorShape kHandleCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                       Qt::SizeBDiagCursor, Qt::SizeHorCursor};
  for (int i = 0; i < kHandleSquares; ++i) {
    auto* handle = new QFrame(pnlDrawer);
    handle->setObjectName(QString("Handle%1").arg(i, 3, 10, QChar('0')));
    handle->setFrameStyle(QFrame::Box | QFrame::Plain);
    handle->resize(kHandleSize, kHandleSize);
    // The cursors repeat every four handles: handle 0 is a falling diagonal, 1 vertical, 2 a
    // rising diagonal, 3 horizontal, and 4 starts over.
    handle->setCursor(kHandleCursors[i % 4]);
    handle->setAutoFillBackground(true);
    handle->hide();
  }
  ShareDrawerControls();
}

void TMDIForm1Cls::Timer2_Timer() {
  Timer2->stop();
  // This guard makes the startup run only once, even if the timer fires again.
  if (state_->startupStarted) return;
  state_->startupStarted = true;
  env_.dialogs->ShowSplash(this);
  env_.pumpMessages();
  // -1 means no page is current.
  state_->currentSlot = -1;
  CreateDrawerControls();
  // The settings come before the menu list because the list is read from the settings' folder.
  LoadSettings();
  RefreshMenuList();
  env_.dialogs->CloseSplashAfter(kSplashCloseAfter);

  const std::string argument = env_.arguments.empty() ? std::string() : env_.arguments.front();
  // An argument made of just two quote characters counts as no argument.
  if (!argument.empty() && argument != "\"\"") {
    // The list was read from the settings' folder; it follows the menu as Open Menu's does.
    OpenPath(std::filesystem::absolute(argument).lexically_normal().string(), OpenVia::CommandLine);
    state_->startupDone = true;
    // A menu given on the command line skips the wait, the tip and the start dialog.
    return;
  }

  // The splash was told to close after 330 ms. A local event loop keeps the window responsive and
  // is polled every 20 ms until the splash reports it is gone.
  if (!env_.dialogs->SplashGone()) {
    // Events run while the splash counts down; it is asked every few milliseconds.
    QEventLoop waiting;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &waiting, [this, &waiting] {
      if (env_.dialogs->SplashGone()) waiting.quit();
    });
    poll.start(kSplashPoll);
    waiting.exec();
  }
  // Tip 2 is shown unless its entry in tipDismissed says the author turned it off.
  env_.dialogs->ShowTip(this, 2, state_->settings.tipDismissed);
  state_->newMenuRequest = false;
  state_->currentMenuName.clear();
  const StartChoice choice =
      env_.dialogs->RunStartDialog(this, std::string(), state_->settings.showToolTips);
  if (choice.createNew) {
    NewMenu();
  } else if (choice.fileName == "null") {
    // Cancelled: the editor waits with no menu open.
  } else if (!choice.fileName.empty()) {
    OpenPath(choice.menuFolder + choice.fileName, OpenVia::StartDialog);
  } else {
    // Neither a new menu nor a named file: the Open Menu dialog chooses instead.
    OpenMenu();
  }
  state_->startupDone = true;
}

bool TMDIForm1Cls::StartupDone() const { return state_->startupDone; }
int TMDIForm1Cls::currentSlot() const { return state_->currentSlot; }
int TMDIForm1Cls::slotsUsed() const { return state_->documents.SlotsUsed(); }
bool TMDIForm1Cls::documentCommandsEnabled() const { return state_->documentCommandsEnabled; }
std::string TMDIForm1Cls::menuFolder() const { return state_->settings.menuFolder; }
int TMDIForm1Cls::gridSize() const { return state_->settings.gridSize; }
const EditorSettings& TMDIForm1Cls::settings() const { return state_->settings; }
DocumentTable& TMDIForm1Cls::documents() { return state_->documents; }
ColourValues& TMDIForm1Cls::colourValues() { return state_->colours; }

// Returns nullptr for a slot with no page.
MenuCanvas* TMDIForm1Cls::CanvasOf(int slot) const {
  const auto found = state_->canvases.find(slot);
  return found == state_->canvases.end() ? nullptr : found->second;
}

core::MessageAnswer TMDIForm1Cls::Ask(const std::string& text, core::MessageKind kind,
                                      core::MessageButtons buttons) {
  // Every message from the window carries the editor's caption.
  return env_.prompter->ShowMessageBox(text, kind, buttons, kEditorCaption);
}

void TMDIForm1Cls::SetStatusPanels(const QString& panel0, const QString& panel1) {
  statusPanel0_->setText(panel0);
  statusPanel1_->setText(panel1);
}

void TMDIForm1Cls::ShowHoverCommand(int object) {
  // -1 (the preview went back to the menu's default) leaves the panels as they are.
  if (object < 1 || object == state_->shownHoverObject) return;
  const DocumentSlot* slot = state_->documents.OpenSlot(state_->currentSlot);
  // Objects are numbered from 1 to objectCount. With no open menu the slot is null.
  if (slot == nullptr || object > slot->menu.objectCount) return;
  state_->shownHoverObject = object;
  const std::string& command = slot->menu.Object(object).command;
  // Commands are stored in CP-1252 and converted to UTF-8 for display.
  SetStatusPanels(" Command: ", command.empty()
                                    ? QStringLiteral("(none)")
                                    : QString::fromStdString(core::Cp1252ToUtf8(command)));
}

void TMDIForm1Cls::LoadSettings() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Default settings depend on the screen size, so 1024×768 stands in when there is no primary
  // screen.
  const QSize size = screen != nullptr ? screen->size() : QSize(1024, 768);
  const EditorSettings defaults = DefaultSettings(env_.programFolder, size.width(), size.height());
  state_->settings = editor::LoadSettings(env_.settingsPath, defaults).settings;
  // Only after this point may closing write the settings file.
  state_->settingsLoaded = true;
  TakeStoredColours(state_->colours, state_->settings.customColours,
                    state_->settings.colourPaletteIndex);
  ApplySettingsToWindow();
}

void TMDIForm1Cls::ApplySettingsToWindow() {
  const EditorSettings& s = state_->settings;
  Command("mnuToolTips")->setChecked(s.showToolTips);
  Command("mnuAutoAuto")->setChecked(s.autoPlaceButtons);
  // These three parallel arrays share one index: 0 is Standard, 1 is Formatting, 2 is Object.
  const bool shown[] = {s.standardToolbar, s.formattingToolbar, s.objectToolbar};
  const char* items[] = {"StandardToolbar1", "FormattingToolbar1", "ButtonToolbar1"};
  QToolBar* bars[] = {ToolBar1, ToolBar2, ToolBar3};
  for (int i = 0; i < 3; ++i) {
    Command(items[i])->setChecked(shown[i]);
    bars[i]->setVisible(shown[i]);
  }
  Command("ToolButton19")->setChecked(s.snapToGrid);
  for (std::size_t i = 0; i < gridItems_.size(); ++i) {
    // Menu item i stands for grid size i + kMinGridItem, so exactly the matching item is checked.
    // A size outside the menu's range leaves none checked.
    gridItems_[i]->setChecked(static_cast<int>(i) + kMinGridItem == s.gridSize);
  }
}

void TMDIForm1Cls::SaveSettings() {
  EditorSettings& s = state_->settings;
  // The tool bar and snap states are read back from their check marks, and the colours from the
  // colour values, just before the settings are written.
  s.standardToolbar = Command("StandardToolbar1")->isChecked();
  s.formattingToolbar = Command("FormattingToolbar1")->isChecked();
  s.objectToolbar = Command("ButtonToolbar1")->isChecked();
  s.snapToGrid = Command("ToolButton19")->isChecked();
  s.customColours = StoredCustomColoursOf(state_->colours);
  s.colourPaletteIndex = state_->colours.colourPaletteIndex;
  editor::SaveSettings(env_.settingsPath, s);
}

void TMDIForm1Cls::ChooseGridSize(int size) {
  state_->settings.gridSize = size;
  for (std::size_t i = 0; i < gridItems_.size(); ++i) {
    gridItems_[i]->setChecked(static_cast<int>(i) + kMinGridItem == size);
  }
}

void TMDIForm1Cls::ToggleToolbar(int bar) {
  const char* items[] = {"StandardToolbar1", "FormattingToolbar1", "ButtonToolbar1"};
  QToolBar* bars[] = {ToolBar1, ToolBar2, ToolBar3};
  // The bars keep their rows (Standard, Formatting, Object) however often they are hidden.
  bars[bar]->setVisible(Command(items[bar])->isChecked());
}

void TMDIForm1Cls::ChooseScreenPosition(int position) {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  for (int i = 0; i < kScreenPositions; ++i) {
    // The position items act as a radio group: only the chosen one stays checked.
    mnuScreenPos[static_cast<std::size_t>(i)]->setChecked(i == position);
  }
  // A new position is a change to save (closing asks about it), though no snapshot is taken.
  const bool changed = slot->menu.screenPosition != position;
  // changed tells Change whether the position really moved, and Snapshot::None adds no undo level.
  state_->edit.Change(
      *slot, Snapshot::None, [position](core::TZVMenu& menu) { menu.screenPosition = position; },
      {MenuChange::Scope::Settings, 0}, changed);
}

void TMDIForm1Cls::UpdateShowTimeDateCaptions() {
  Command("N8")->setText(Command("ToolButton37")->isChecked() ? "Hide Time" : "Show Time");
  Command("ShowDate1")->setText(Command("ToolButton38")->isChecked() ? "Hide Date" : "Show Date");
}

void TMDIForm1Cls::OpenHelpTopic(const std::string& topic) {
  // The address is worked out beforehand only so that the failure message can show it.
  const std::string address = HelpTopicUrl(env_.programFolder, topic);
  if (!editor::OpenHelpTopic(env_.programFolder, topic, env_.openAddress)) {
    Ask("The help could not be opened:\r\r" + address, core::MessageKind::Information,
        core::MessageButtons::Ok);
  }
}

void TMDIForm1Cls::OpenWebPage(const char* address) {
  // A missing openAddress callback counts as a failure to open.
  if (!env_.openAddress || !env_.openAddress(address)) {
    Ask(std::string("No web browser could open ") + address, core::MessageKind::Information,
        core::MessageButtons::Ok);
  }
}

void TMDIForm1Cls::ExpiryCommand() {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  // The settings from before the dialog are kept so they can be compared with the confirmed ones.
  const ExpirySettings before = ExpiryOf(slot->menu);
  const std::optional<ExpirySettings> confirmed = env_.dialogs->RunExpiryDialog(this, before);
  // A cancelled dialog changes nothing.
  if (!confirmed) return;
  // A confirmed change is a change to save.
  state_->edit.Change(
      *slot, Snapshot::None, [&](core::TZVMenu& menu) { ApplyExpiry(menu, *confirmed); },
      {MenuChange::Scope::Settings, 0}, *confirmed != before);
}

bool TMDIForm1Cls::MenuPropertiesCommand(bool creatingNewMenu) {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return false;
  PropertiesContext context;
  context.parent = this;
  context.menu = &slot->menu;
  context.menuFolder = slot->folder;
  context.colours = &state_->colours;
  context.settings = &state_->settings;
  // Callbacks give the dialog the window's messages and tips without handing it the window itself.
  context.tell = [this](const std::string& text) {
    Ask(text, core::MessageKind::Information, core::MessageButtons::Ok);
  };
  context.showTip = [this](int tip) {
    env_.dialogs->ShowTip(this, tip, state_->settings.tipDismissed);
  };
  MenuPropertiesOptions options;
  options.prompter = env_.prompter;
  options.creatingNewMenu = creatingNewMenu;
  options.showToolTips = state_->settings.showToolTips;
  options.programFolder = env_.programFolder;
  options.imageFolder = state_->settings.lastImageFolder;
  options.openAddress = env_.openAddress;
  const std::optional<MenuProperties> confirmed =
      env_.dialogs->RunMenuProperties(context, slot->menu, options);
  // The dialog may have outlived the page only if the slot is gone; look it up again.
  slot = CurrentDocument();
  if (!confirmed || slot == nullptr) return false;
  // A new menu had nothing to go back to: its first properties are no undo level.
  state_->edit.Change(*slot, creatingNewMenu ? Snapshot::None : Snapshot::WithImages,
                      [&](core::TZVMenu& menu) {
                        ApplyMenuProperties(menu, *confirmed);
                        RenderDefaultMenuImage(menu);
                      },
                      {MenuChange::Scope::Menu, 0});
  // newMenuRequest goes to the wizard by reference, so the wizard can clear it when the author
  // finishes.
  if (creatingNewMenu && state_->newMenuRequest) {
    // The new menu's buttons, one by one, until the author finishes.
    const int number = slot->number;
    env_.dialogs->RunMenuWizard(
        this,
        [this, number] {
          const DocumentSlot* open = state_->documents.OpenSlot(number);
          return open != nullptr ? open->menu.objectCount : 0;
        },
        [this] { Command("mnuInsertBtn")->trigger(); }, state_->newMenuRequest);
  }
  return true;
}

void TMDIForm1Cls::closeEvent(QCloseEvent* event) {
  // Once the exit has been confirmed, a later close is accepted without walking the documents
  // again.
  if (state_->exitConfirmed) {
    event->accept();
    return;
  }
  // ExitWalk returns false when the close should not go ahead, and the close is then refused.
  if (!ExitWalk()) {
    event->ignore();
    return;
  }
  state_->exitConfirmed = true;
  // The clock is stopped before the settings are saved and the window closes.
  Timer1->stop();
  // Closed before start-up read the settings: the file keeps what it had.
  if (state_->settingsLoaded) SaveSettings();
  event->accept();
}

}  // namespace corvale::editor
