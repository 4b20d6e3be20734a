// The main window's menus, tool bars and status bar, with the command each item runs.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "editor/workspace/commandtable.h"
#include "editor/workspace/icons.h"
#include "editor/workspace/tmdiform1cls.h"
#include "editor/workspace/workspacestate.h"

namespace corvale::editor {
// The action is a child of the window named by name, which is how Command finds it later. The hint
// becomes its tool tip only when given. The returned action carries at most the commit connection,
// and callers connect the command's own handler after it.
QAction* TMDIForm1Cls::AddCommand(const QString& name, const QString& text, const QString& hint) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  if (!hint.isEmpty()) action->setToolTip(hint);
  KeepCommitFirst(action);
  return action;
}

void TMDIForm1Cls::KeepCommitFirst(QAction* action) {
  // Connected first, so a text being edited in place is stored before the command runs.
  if (CommitsPendingEdit(action->objectName())) {
    connect(action, &QAction::triggered, this, [this] { CommitPendingEdit(); });
  }
}

// Searches all descendants by object name and gives null for a name never added. Only QActions
// match, so a tool button widget with the same name is not returned.
QAction* TMDIForm1Cls::Command(const QString& name) const { return findChild<QAction*>(name); }

// Ampersands mark mnemonics, so "&New Menu" appears as "New Menu" in the message.
void TMDIForm1Cls::NotAvailableYet(const QString& what) {
  QString caption = what;
  caption.remove('&');
  Ask("\"" + caption.toStdString() + "\" is not available yet in this version.",
      core::MessageKind::Information, core::MessageButtons::Ok);
}

// Must run before BuildMenus and the tool bar builders, which look these actions up by name. Each
// entry's action gets either its handler or the not-available message.
void TMDIForm1Cls::BuildCommands() {
  // Every command of the table; those whose work comes in a later version say so plainly.
  struct Item {
    const char* name;
    const char* caption;
    QKeyCombination key;
    void (TMDIForm1Cls::*run)();
  };
  // A null run falls back to the not-available message. Several of these items get a real handler
  // from rewire below.
  const Item items[] = {
      {"mnuNew", "&New Menu", Qt::CTRL | Qt::Key_N, &TMDIForm1Cls::NewMenu},
      {"mnuOpen", "&Open Menu...", Qt::CTRL | Qt::Key_O, &TMDIForm1Cls::OpenMenu},
      {"mnuClose", "&Close Menu", {}, &TMDIForm1Cls::CloseMenu},
      {"mnuSave", "&Save Menu", Qt::CTRL | Qt::Key_S, nullptr},
      {"mnuSaveAs", "Save Menu &As...", {}, nullptr},
      {"SaveAll1", "Save A&ll", {}, &TMDIForm1Cls::SaveAllMenus},
      {"mnuCreateEXE", "Create Autorun &EXE...", Qt::CTRL | Qt::Key_E,
       &TMDIForm1Cls::CreateAutorunExe},
      {"mnuExit", "E&xit", {}, nullptr},
      {"mnuUndo", "&Undo", Qt::CTRL | Qt::Key_Z, &TMDIForm1Cls::UndoCommand},
      {"mnuRedo", "&Redo", Qt::CTRL | Qt::Key_Y, &TMDIForm1Cls::RedoCommand},
      {"mnuCut", "Cu&t", Qt::CTRL | Qt::Key_X, nullptr},
      {"mnuCopy", "&Copy", Qt::CTRL | Qt::Key_C, nullptr},
      {"mnuPaste", "&Paste", Qt::CTRL | Qt::Key_V, nullptr},
      {"Bold1", "Bold", {}, nullptr},
      {"Italic1", "Italic", {}, nullptr},
      {"Underline1", "Underline", {}, nullptr},
      {"LeftAlign1", "Align Left", {}, nullptr},
      {"CenterAlign1", "Align Center", {}, nullptr},
      {"AlignRight1", "Align Right", {}, nullptr},
      {"mnuMenuProps", "&Menu Properties...", QKeyCombination(Qt::Key_F2), nullptr},
      {"mnuBtnProps", "&Object Properties...", QKeyCombination(Qt::Key_F3), nullptr},
      {"mnuInsertBtn", "&Add Button", {}, nullptr},
      {"AddImage1", "Add Image", {}, nullptr},
      {"AddText1", "Add Text", {}, nullptr},
      {"AddShape1", "Add Shape", {}, nullptr},
      {"mnuDelete", "&Delete Button", QKeyCombination(Qt::Key_Delete), nullptr},
      {"FlashButton1", "Flash Button", {}, nullptr},
      {"AutoSeekPosition1", "AutoSeek Position", {}, nullptr},
      {"SelectNext1", "Select Next", {}, nullptr},
      {"SelectPrevious1", "Select Previous", {}, nullptr},
      {"N8", "Show Time", {}, nullptr},
      {"ShowDate1", "Show Date", {}, nullptr},
      {"MenuExpiryDate1", "Expiry Date", {}, nullptr},
      {"abOrder1", "Tab Order", {}, nullptr},
      {"mnuFindControls", "&Find Controls...", QKeyCombination(Qt::Key_F12), nullptr},
      {"mnuHelpContents", "Contents and Index", QKeyCombination(Qt::Key_F1), nullptr},
      {"mnuOnline", "Online Troubleshooter...", {}, nullptr},
      {"mnuGotoWeb", "Corvale on the Web...", {}, nullptr},
      {"mnuFeedback", "Submit Online Feedback...", {}, nullptr},
      {"mnuAbout", "About Autorun Corvale...", {}, nullptr},
  };
  for (const Item& item : items) {
    QAction* action = AddCommand(item.name, item.caption);
    // A default-constructed QKeyCombination means no shortcut.
    if (item.key != QKeyCombination()) action->setShortcut(QKeySequence(item.key));
    if (item.run != nullptr) {
      // The member pointer is captured by value, so each action calls its own item's method.
      connect(action, &QAction::triggered, this, [this, run = item.run] { (this->*run)(); });
    } else {
      connect(action, &QAction::triggered, this,
              [this, caption = QString(item.caption)] { NotAvailableYet(caption); });
    }
  }
  // Commands with their own handling.
  Command("FlashButton1")->setVisible(false);
  // disconnect(this) drops every connection from the action to the window, including the message
  // lambda and any commit connection, so triggering it does nothing.
  Command("FlashButton1")->disconnect(this);  // hidden, and does nothing
  // Drops all of the item's connections to the window, then reconnects the commit first and the
  // handler second, keeping the commit ahead of the command.
  auto rewire = [this](const char* name, auto handler) {
    QAction* action = Command(name);
    action->disconnect(this);
    KeepCommitFirst(action);
    connect(action, &QAction::triggered, this, handler);
  };
  rewire("mnuSave", [this] { SaveMenu(); });
  rewire("mnuSaveAs", [this] { SaveMenuAs(); });
  rewire("mnuExit", [this] { close(); });
  rewire("MenuExpiryDate1", [this] { ExpiryCommand(); });
  rewire("mnuMenuProps", [this] { MenuPropertiesCommand(false); });
  rewire("mnuHelpContents", [this] { OpenHelpTopic(kHelpContentsTopic); });
  rewire("mnuOnline", [this] { OpenWebPage(kSupportPage); });
  rewire("mnuGotoWeb", [this] { OpenWebPage(kHomePage); });
  rewire("mnuFeedback", [this] { OpenWebPage(kFeedbackPage); });
  rewire("mnuAbout", [this] { env_.dialogs->ShowAbout(this); });

  // Fixed slots for the File menu's list of menus, all starting with the caption "No Menus Found".
  // The index is padded to three digits, so slot 7 is mnuMenuName007 and opens listed menu 7.
  for (int i = 0; i < kMenuListItems; ++i) {
    mnuMenuName[static_cast<std::size_t>(i)] =
        AddCommand(QString("mnuMenuName%1").arg(i, 3, 10, QChar('0')), "No Menus Found");
    connect(mnuMenuName[static_cast<std::size_t>(i)], &QAction::triggered, this,
            [this, i] { OpenListedMenu(i); });
  }
  // The group is exclusive, so checking one screen position unchecks the others.
  auto* positions = new QActionGroup(this);
  for (int i = 0; i < kScreenPositions; ++i) {
    QAction* action = AddCommand(QString("mnuScreenPos%1").arg(i, 3, 10, QChar('0')),
                                 kScreenPositionCaptions[static_cast<std::size_t>(i)]);
    action->setCheckable(true);
    positions->addAction(action);
    mnuScreenPos[static_cast<std::size_t>(i)] = action;
    connect(action, &QAction::triggered, this, [this, i] { ChooseScreenPosition(i); });
  }
  // Each action captures its own topic id and opens it through OpenHelpTopic. The same actions
  // later fill both the Help menu and PopupMenu2.
  for (std::size_t i = 0; i < kHelpTopicItems.size(); ++i) {
    QAction* action =
        AddCommand(QString("mnuMainHelp%1").arg(i, 3, 10, QChar('0')), kHelpTopicItems[i].caption);
    connect(action, &QAction::triggered, this,
            [this, topic = kHelpTopicItems[i].topic] { OpenHelpTopic(topic); });
  }

  QAction* autoPlace = AddCommand("mnuAutoAuto", "&Automatically place new buttons");
  autoPlace->setCheckable(true);
  // triggered passes the new checked state, which goes straight into the settings. The same
  // applies to Show ToolTips below.
  connect(autoPlace, &QAction::triggered, this,
          [this](bool on) { state_->settings.autoPlaceButtons = on; });
  QAction* toolTips = AddCommand("mnuToolTips", "Show &ToolTips");
  toolTips->setCheckable(true);
  connect(toolTips, &QAction::triggered, this,
          [this](bool on) { state_->settings.showToolTips = on; });
  // Clears the dismissed mark of every tip at once.
  connect(AddCommand("mnuResetTips", "Reset Tip &Messages"), &QAction::triggered, this,
          [this] { state_->settings.tipDismissed.fill(0); });
  for (std::size_t i = 0; i < gridItems_.size(); ++i) {
    // Item i stands for grid size kMinGridItem + i. Its caption is that number with a mnemonic,
    // for example "&3".
    const int size = static_cast<int>(i) + kMinGridItem;
    QAction* action = AddCommand(kGridItemNames[i], QString("&%1").arg(size));
    action->setCheckable(true);
    gridItems_[i] = action;
    connect(action, &QAction::triggered, this, [this, size] { ChooseGridSize(size); });
  }
  const char* bars[] = {"StandardToolbar1", "FormattingToolbar1", "ButtonToolbar1"};
  const char* barCaptions[] = {"Standard Toolbar", "Formatting Toolbar", "Object Toolbar"};
  // bar is the tool bar's index, passed to ToggleToolbar: 0 standard, 1 formatting, 2 object. Each
  // item starts checked.
  for (int bar = 0; bar < 3; ++bar) {
    QAction* action = AddCommand(bars[bar], barCaptions[bar]);
    action->setCheckable(true);
    action->setChecked(true);
    connect(action, &QAction::triggered, this, [this, bar] { ToggleToolbar(bar); });
  }
  // Every font and size item only shows the not-available message. Size items prefix "Size ", so
  // "12" reads "Size 12".
  for (std::size_t i = 0; i < kFontItems.size(); ++i) {
    QAction* action = AddCommand(QString("mnuFont%1").arg(i, 3, 10, QChar('0')), kFontItems[i]);
    connect(action, &QAction::triggered, this,
            [this, caption = QString(kFontItems[i])] { NotAvailableYet(caption); });
  }
  for (std::size_t i = 0; i < kSizeItems.size(); ++i) {
    QAction* action = AddCommand(QString("mnuSize%1").arg(i, 3, 10, QChar('0')), kSizeItems[i]);
    connect(action, &QAction::triggered, this,
            [this, caption = QString(kSizeItems[i])] { NotAvailableYet("Size " + caption); });
  }
}

void TMDIForm1Cls::BuildMenus() {
  QMenuBar* bar = menuBar();
  // A name starting with '-' adds a separator instead of looking up an action.
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (name[0] == '-') {
        menu->addSeparator();
      } else {
        menu->addAction(Command(name));
      }
    }
  };
  QMenu* file = bar->addMenu("&File");
  file->setObjectName("mnuFile");
  add(file, {"mnuNew", "mnuOpen", "mnuClose", "-", "mnuSave", "mnuSaveAs", "SaveAll1", "-",
             "mnuCreateEXE", "-"});
  // The listed-menu slots sit between Create Autorun EXE and Exit, in slot order.
  for (QAction* item : mnuMenuName) file->addAction(item);
  add(file, {"-", "mnuExit"});

  QMenu* edit = bar->addMenu("&Edit");
  edit->setObjectName("mnuEdit");
  add(edit, {"mnuUndo", "mnuRedo", "-", "mnuCut", "mnuCopy", "mnuPaste"});

  QMenu* format = bar->addMenu("F&ormat");
  format->setObjectName("mnuFormat");
  QMenu* fonts = format->addMenu("&Font");
  for (std::size_t i = 0; i < kFontItems.size(); ++i) {
    fonts->addAction(Command(QString("mnuFont%1").arg(i, 3, 10, QChar('0'))));
  }
  QMenu* sizes = format->addMenu("&Size");
  for (std::size_t i = 0; i < kSizeItems.size(); ++i) {
    sizes->addAction(Command(QString("mnuSize%1").arg(i, 3, 10, QChar('0'))));
  }
  add(format,
      {"-", "Bold1", "Italic1", "Underline1", "-", "LeftAlign1", "CenterAlign1", "AlignRight1"});

  mnuMenu_ = bar->addMenu("&Menu");
  mnuMenu_->setObjectName("mnuMenu");
  add(mnuMenu_, {"mnuMenuProps", "-", "N8", "ShowDate1", "-"});
  QMenu* positions = mnuMenu_->addMenu("&Screen Position");
  positions->menuAction()->setObjectName("mnuScrPos");
  for (QAction* item : mnuScreenPos) positions->addAction(item);
  add(mnuMenu_, {"MenuExpiryDate1", "abOrder1", "mnuFindControls"});
  // The Show Time and Show Date captions are refreshed each time the Menu menu is about to open.
  connect(mnuMenu_, &QMenu::aboutToShow, this, &TMDIForm1Cls::UpdateShowTimeDateCaptions);

  QMenu* object = bar->addMenu("O&bject");
  object->setObjectName("mnuObject");
  add(object,
      {"mnuBtnProps", "-", "mnuInsertBtn", "AddImage1", "AddText1", "AddShape1", "-", "mnuDelete",
       "FlashButton1", "AutoSeekPosition1", "-", "SelectNext1", "SelectPrevious1"});

  QMenu* options = bar->addMenu("O&ptions");
  options->setObjectName("mnuOptions");
  add(options, {"mnuAutoAuto", "mnuToolTips", "mnuResetTips", "-"});
  QMenu* grid = options->addMenu("&Grid Size");
  grid->menuAction()->setObjectName("mnuGridSize");
  for (QAction* item : gridItems_) grid->addAction(item);

  QMenu* view = bar->addMenu("&View");
  view->setObjectName("mnuView");
  add(view, {"StandardToolbar1", "FormattingToolbar1", "ButtonToolbar1"});

  QMenu* help = bar->addMenu("&Help");
  help->setObjectName("mnuHelp");
  add(help, {"mnuHelpContents", "-"});
  // Shares the help topic actions with the Help menu and is what the Help Topics tool button drops
  // down.
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  for (std::size_t i = 0; i < kHelpTopicItems.size(); ++i) {
    QAction* topic = Command(QString("mnuMainHelp%1").arg(i, 3, 10, QChar('0')));
    help->addAction(topic);
    PopupMenu2->addAction(topic);
  }
  add(help, {"-", "mnuOnline", "mnuGotoWeb", "mnuFeedback", "-", "mnuAbout"});
}

// Each tool gets its own action, whose text, tool tip and icon all come from the hint. Its button
// widget takes the tool's name too, so one name reaches both the action and the widget.
void TMDIForm1Cls::AddTools(QToolBar* bar, const ToolSpec* tools, std::size_t count) {
  // Fixed rows, shown and hidden through the View menu only, which keeps its check marks and
  // the settings file in step.
  bar->setMovable(false);
  bar->setFloatable(false);
  for (std::size_t i = 0; i < count; ++i) {
    const ToolSpec& tool = tools[i];
    QAction* action = AddCommand(tool.name, tool.hint, tool.hint);
    action->setIcon(ToolIcon(tool.hint));
    bar->addAction(action);
    bar->widgetForAction(action)->setObjectName(tool.name);
    if (tool.command[0] != '\0') {
      // The tool button runs what its menu item runs.
      connect(action, &QAction::triggered, Command(tool.command), &QAction::triggered);
    } else {
      // A tool with no menu command shows the not-available message unless its builder rewires it
      // afterwards.
      connect(action, &QAction::triggered, this,
              [this, hint = QString(tool.hint)] { NotAvailableYet(hint); });
    }
  }
}

// The Flash button is hidden and cut loose like FlashButton1. Snap to Grid becomes a checkable
// toggle, and Help Topics drops down PopupMenu2.
void TMDIForm1Cls::BuildStandardToolbar() {
  ToolBar1 = addToolBar("Standard Toolbar");
  ToolBar1->setObjectName("ToolBar1");
  AddTools(ToolBar1, kStandardTools.data(), kStandardTools.size());
  Command("ToolButton20")->setVisible(false);
  Command("ToolButton20")->disconnect(this);
  QAction* snap = Command("ToolButton19");
  snap->setCheckable(true);
  // Removes the not-available handler. toggled fires on setChecked as well as on clicks, so
  // snapToGrid follows the check state however it changes.
  snap->disconnect(this);
  KeepCommitFirst(snap);
  connect(snap, &QAction::toggled, this, [this](bool on) { state_->settings.snapToGrid = on; });
  // Help Topics drops its menu down below the button.
  QAction* help = Command("ToolButton25");
  help->disconnect(this);
  KeepCommitFirst(help);
  // The button is kept so the popup can be placed relative to it.
  helpTopicsButton_ = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(help));
  connect(help, &QAction::triggered, this, [this] {
    // The point (0, height) is the button's lower-left corner, mapped to screen coordinates.
    PopupMenu2->popup(helpTopicsButton_->mapToGlobal(QPoint(0, helpTopicsButton_->height())));
  });
}

void TMDIForm1Cls::BuildFormattingToolbar() {
  // Starts a new tool bar row, so this bar sits below the standard one.
  addToolBarBreak();
  ToolBar2 = addToolBar("Formatting Toolbar");
  ToolBar2->setObjectName("ToolBar2");
  auto* fonts = new QComboBox(ToolBar2);
  fonts->setObjectName("cmbTB000");
  fonts->setToolTip("Font");
  FillFontList(*fonts);
  fonts->setMaxVisibleItems(24);
  fonts->setCurrentIndex(0);
  fonts->setMinimumContentsLength(16);
  ToolBar2->addWidget(fonts);
  auto* sizes = new QComboBox(ToolBar2);
  sizes->setObjectName("cmbTB001");
  sizes->setToolTip("Font Size");
  FillSizeList(*sizes);
  sizes->setMaxVisibleItems(16);
  sizes->setCurrentIndex(10);
  ToolBar2->addWidget(sizes);
  AddTools(ToolBar2, kFormattingTools.data(), kFormattingTools.size());
  // Bold, italic, underline, the three alignments and show time and show date become toggles with
  // a checked state.
  for (const char* name : {"ToolButton29", "ToolButton30", "ToolButton31", "ToolButton33",
                           "ToolButton34", "ToolButton35", "ToolButton37", "ToolButton38"}) {
    Command(name)->setCheckable(true);
  }
  // Font Availability is hidden but keeps its not-available handler.
  Command("ToolButton2")->setVisible(false);
  // Text formatting waits until a text is being edited.
  for (const char* name : kTextFormattingControls) {
    // The two combo names match no QAction, so Command gives null for them and they are disabled
    // directly below.
    if (QAction* action = Command(name)) action->setEnabled(false);
  }
  fonts->setEnabled(false);
  sizes->setEnabled(false);
}

void TMDIForm1Cls::BuildObjectToolbar() {
  addToolBarBreak();
  ToolBar3 = addToolBar("Object Toolbar");
  ToolBar3->setObjectName("ToolBar3");
  // The first five object tools, Find Controls to Last, come before the two labels. The other
  // eight follow the separator.
  AddTools(ToolBar3, kObjectTools.data(), 5);
  auto* number = new QLabel(ToolBar3);
  number->setObjectName("Label2");
  number->setMinimumWidth(40);
  number->setAlignment(Qt::AlignCenter);
  ToolBar3->addWidget(number);
  auto* bounds = new QLabel("Button location and size", ToolBar3);
  bounds->setObjectName("Label3");
  ToolBar3->addWidget(bounds);
  ToolBar3->addSeparator();
  AddTools(ToolBar3, kObjectTools.data() + 5, kObjectTools.size() - 5);
}

// Panel 0 keeps a fixed width of 100. Panel 1 has stretch 1, so it takes the rest of the bar.
void TMDIForm1Cls::BuildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName("StatusBar1");
  statusPanel0_ = new QLabel("Autorun Corvale", bar);
  statusPanel0_->setObjectName("StatusPanel0");
  statusPanel0_->setAlignment(Qt::AlignCenter);
  statusPanel0_->setFixedWidth(100);
  statusPanel1_ = new QLabel(bar);
  statusPanel1_->setObjectName("StatusPanel1");
  statusPanel1_->setMinimumWidth(50);
  bar->addWidget(statusPanel0_);
  bar->addWidget(statusPanel1_, 1);
  setStatusBar(bar);
}

}  // namespace corvale::editor
