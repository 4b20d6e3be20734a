#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/menufiles.h"
#include "editor/document/settings.h"
#include "editor/editing/fontpopularity.h"
#include "editor/editing/textformat.h"
#include "editor/workspace/workspaceenvironment.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace corvale::editor {

class CanvasEditor;
struct ColourValues;
class MenuCanvas;
struct ToolSpec;
struct WorkspaceState;

inline constexpr int kScreenPositions = 11;
inline constexpr int kTabOrderMarkers = 100;
inline constexpr int kTabOrderMarkerWidth = 20;
inline constexpr int kTabOrderMarkerHeight = 21;
inline constexpr int kHandleSquares = 16;  // eight are shown around a selection
inline constexpr int kHandleSize = 7;

// The editor's main window: the tool bars, the menus of every command, one tab page per open
// menu (document slot) and the status bar.
class TMDIForm1Cls : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMDIForm1Cls(WorkspaceEnvironment environment, QWidget* parent = nullptr);
  ~TMDIForm1Cls() override;

  // The start-up sequence (Timer2 runs it once, 10 ms after the window was made).
  void Timer2_Timer();
  // The 100 tab-order markers TabOrd001.. and the 16 handle squares Handle000.., parked.
  void CreateDrawerControls();
  bool StartupDone() const;

  // Document slots.
  bool CreateDocumentSlot(bool askProperties);
  bool OpenMenuFile(const std::string& fileName, const std::string& folder);
  bool SaveMenu();
  bool SaveMenuAs();
  void SaveAllMenus();
  void CloseMenu();
  void CloseSlot();
  void ShowPage();
  void EnableDocumentCommands(bool on, bool force);
  void ShowDocumentState();
  void RefreshMenuList();
  void LoadSettings();
  void SaveSettings();

  // Commands.
  void NewMenu();
  void OpenMenu();
  void OpenListedMenu(int item);
  // Opens a menu by its full path, as the command line, the start dialog, the Open dialog or the
  // menu list asks: the status note, the missing-file messages and the listed folder as each
  // does it.
  enum class OpenVia { CommandLine, StartDialog, OpenDialog, MenuList };
  bool OpenPath(const std::string& path, OpenVia via);
  void CreateAutorunExe();
  // Every open menu is asked about and its snapshots removed; false when the author cancelled.
  bool ExitWalk();
  void UndoCommand();
  void RedoCommand();
  void ChooseScreenPosition(int position);
  void ChooseGridSize(int size);
  void ToggleToolbar(int bar);  // 0 Standard, 1 Formatting, 2 Object
  void OpenHelpTopic(const std::string& topic);
  void ShowHoverCommand(int object);
  // When the window comes back to the front: each unmodified menu whose file another program
  // changed is offered for reloading into its page.
  void OfferReloads();

  int currentSlot() const;
  int slotsUsed() const;
  bool documentCommandsEnabled() const;
  std::string menuFolder() const;
  int gridSize() const;
  const EditorSettings& settings() const;
  DocumentTable& documents();
  ColourValues& colourValues();  // what the colour drop-downs share
  MenuCanvas* CanvasOf(int slot) const;
  // The canvas tools and edit commands.
  CanvasEditor& Editing() const { return *canvasEditor_; }
  QTabWidget* pages() const { return PageControl1; }
  // The action (menu item or tool button command) with the given component name.
  QAction* Command(const QString& name) const;
  // The Formatting tool bar: what it shows of the text being formatted, the font
  // availability indicator and the colour indicators of the page.
  void ShowTextFormat(const ShownTextFormat& shown);
  void UpdateFontAvailability();
  void ShowColourIndicator(const QColor& colour, const char* button);
  const FontPopularity& FontTable() const { return fontPopularity_; }
  // Ends an edit in place before any command that is not a formatting one runs.
  void CommitPendingEdit();
  static bool CommitsPendingEdit(const QString& name);
  void KeepCommitFirst(QAction* action);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // No pop-up of tool bars to hide: the View menu does that.
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  void BuildCommands();
  // The editing layer: its hooks into this window and the commands that run it.
  void BuildEditing();
  void WireEditCommands();
  void ShareDrawerControls();
  void EnableObjectTools(bool on);
  void SwitchTabOrderOff();
  void BuildStandardToolbar();
  void BuildFormattingToolbar();
  void WireFormatCommands();
  QComboBox* FontCombo() const;
  QComboBox* SizeCombo() const;
  QWidget* FormattingButton(const char* name) const;
  void FontChosen(int index);
  void SizeChosen();
  void ApplyFormatChange(const TextChange& change);
  void ShowFormattingState(const core::TZVMenu& menu);
  void OpenColour(const char* button, int target, QColor current, bool snapshot);
  void OpenTextColour();
  void OpenShadowColour();
  void OpenClockColour();
  void OpenSeeThroughColour();
  // The Shadow Depth button's drop-down: the one place that opens it.
  void OpenShadowDepthDropDown();
  void BuildObjectToolbar();
  void BuildMenus();
  void BuildStatusBar();
  void AddTools(QToolBar* bar, const ToolSpec* tools, std::size_t count);
  void ExpiryCommand();
  // Menu Properties for the current menu; false when the author cancelled.
  bool MenuPropertiesCommand(bool creatingNewMenu);
  void OpenWebPage(const char* address);
  void AddPage(DocumentSlot& slot);
  void RemovePage(int slot);
  DocumentSlot* CurrentDocument();
  DocumentHooks Hooks();
  // The Save As dialog; chosenSlot (when given) learns the slot a name was chosen for.
  AskSaveName SaveNameAsker(int* chosenSlot);
  void FollowSavedFolder(int number);
  void NotAvailableYet(const QString& what);
  void ApplySettingsToWindow();
  void UpdateShowTimeDateCaptions();
  void ActivateSlotPage(int slot);
  bool SaveSlot(int slot);  // Save Menu when saved before, else Save Menu As
  bool ConfirmCloseCurrent();
  void SetStatusPanels(const QString& panel0, const QString& panel1);
  QAction* AddCommand(const QString& name, const QString& text, const QString& hint = {});
  core::MessageAnswer Ask(const std::string& text, core::MessageKind kind,
                          core::MessageButtons buttons);

  WorkspaceEnvironment env_;
  std::unique_ptr<WorkspaceState> state_;

  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QLabel* statusPanel0_ = nullptr;
  QLabel* statusPanel1_ = nullptr;
  QWidget* pnlDrawer = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer3 = nullptr;
  QMenu* mnuMenu_ = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QToolButton* helpTopicsButton_ = nullptr;
  CanvasEditor* canvasEditor_ = nullptr;
  std::array<QAction*, kMenuListItems> mnuMenuName{};
  std::array<QAction*, kScreenPositions> mnuScreenPos{};
  std::array<QAction*, 7> gridItems_{};
  FontPopularity fontPopularity_;
  QImage availabilityTemplate_;
  QColor textColour_{Qt::black};
  int lastSize_ = 14;
};

}  // namespace corvale::editor
