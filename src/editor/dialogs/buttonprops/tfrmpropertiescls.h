#pragma once

#include <QDialog>
#include <QPalette>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QAction;
class QTextCharFormat;

// "Button Properties": one graphical, Windows or text button of the open menu, edited in a
// working record that goes back to the caller only on OK.
namespace corvale::editor {

struct ColourValues;

// The font list's item data under this role is true for the line between the popular fonts
// and the others.
inline constexpr int kFontSeparatorRole = Qt::UserRole + 1;

// The defaults for new buttons: the kind Insert Button gives the next button, and a text
// button's caption (RTF) and size from "Set as Default" (empty and 0: the usual ones).
struct NewButtonDefaults {
  std::int32_t kind = 0;
  std::string caption;
  int width = 0;
  int height = 0;
  bool operator==(const NewButtonDefaults&) const = default;
};

// What the dialog reads around the button and the ways it reaches the desktop; tests replace
// the choosers and the help opener.
struct ButtonDialogSetup {
  const core::TZVMenu* menu = nullptr;
  int objectIndex = 0;
  std::string menuFolder;  // host folder of the menu file, empty before the first save
  ColourValues* colours = nullptr;
  bool showToolTips = true;
  std::string lastImageFolder;
  core::Prompter* prompter = nullptr;
  std::function<void(int tip)> showTip;
  // "Open Image...": a host path or nothing when cancelled.
  std::function<std::optional<std::string>(QWidget* parent, const std::string& folder)> chooseImage;
  std::function<void(const std::string& topic)> openHelp;
  // "Retrieve": the program path that opens a file of this name (empty: none), and its
  // product name and version (major.minor).
  std::function<std::string(const std::string& fileName)> defaultProgram;
  std::function<std::string(const std::string& program)> programName;
  std::function<std::string(const std::string& program)> programVersion;
  // The Command Wizard's "Browse..." choosers (file or folder; title and filter given).
  std::function<std::optional<std::string>(QWidget* parent, const QString& title,
                                           const QString& filter, bool folder)>
      chooseTarget;
  // Fills the caption tool bar's font and size lists as the main window's lists are filled;
  // unset: the installed families and the sizes 4 to 72.
  std::function<void(QComboBox& fonts, QComboBox& sizes)> fillFontLists;
  // The main window's status bar back to its version display (OK, last step).
  std::function<void()> resetStatusBar;
  // The defaults for new buttons as they stand; OK and "Set as Default" start from them.
  NewButtonDefaults newButtonDefaults;
};

class TfrmPropertiesCls : public QDialog {
  Q_OBJECT

 public:
  // The window alone, ready for Begin: building it is most of what an opening costs, so a
  // caller may keep one hidden and begin it again for every button.
  explicit TfrmPropertiesCls(QWidget* parent = nullptr);
  // object stays the caller's while the dialog is open; loading copies it once.
  TfrmPropertiesCls(const core::TZVButton& object, ButtonDialogSetup setup,
                    QWidget* parent = nullptr);
  ~TfrmPropertiesCls() override;

  // A new opening on object: every control goes back to the state of a new window, the
  // previous opening's record and results are dropped, and loading starts from the 10 ms
  // timer again. Only while the dialog is hidden.
  void Begin(const core::TZVButton& object, ButtonDialogSetup setup);

  // Loading runs from the 10 ms timer; tests may wait for it.
  bool Loaded() const { return loaded_; }
  bool Cancelled() const { return cancelled_; }
  // The confirmed record (after OK): images, texts, flags, position and size.
  const core::TZVButton& Record() const { return record_; }
  // Moves the confirmed record out (the dialog keeps an empty one).
  core::TZVButton TakeRecord() { return std::move(record_); }
  bool MakeDefaultButton() const;
  const std::string& LastImageFolder() const { return setup_.lastImageFolder; }
  // Set when OK or "Set as Default" changed the defaults for new buttons: the whole new state.
  const std::optional<NewButtonDefaults>& Defaults() const { return defaults_; }

  int CurrentState() const { return currentState_; }
  int CurrentFrame() const { return currentFrame_[static_cast<std::size_t>(currentState_)]; }
  const core::FrameTable& WorkingFrames() const { return record_.frames; }

  // Controls, for the tests and the wizard.
  QTabWidget* Tabs() const { return tabs_; }
  QLineEdit* CommandEdit() const { return txtCommand_; }
  QLineEdit* ArgumentsEdit() const { return txtArguments_; }
  QCheckBox* MinimizeCheck() const { return chkMinimize_; }
  QCheckBox* RestoreCheck() const { return chkRestore_; }
  QCheckBox* ExitCheck() const { return chkExit_; }
  QCheckBox* MaximizeCheck() const { return chkMaximize_; }
  QCheckBox* ViewerCheck() const { return chkViewer_; }
  QLineEdit* ViewerNameEdit() const { return txtViewerName_; }
  QLineEdit* ViewerVersionEdit() const { return txtViewerVersion_; }
  QCheckBox* ViewerOrAboveCheck() const { return chkOrAbove_; }
  QLineEdit* LeftEdit() const { return txtLeft_; }
  QLineEdit* TopEdit() const { return txtTop_; }
  QLineEdit* WidthEdit() const { return txtWidth_; }
  QLineEdit* HeightEdit() const { return txtHeight_; }
  QLineEdit* TabIndexEdit() const { return txtTabIndex_; }
  QCheckBox* DefaultButtonCheck() const { return chkDefault_; }
  QComboBox* FontList() const { return cboFont_; }
  QComboBox* SizeList() const { return cboSize_; }
  QComboBox* AnimationList() const { return cboAnimation_; }
  QComboBox* ShortcutList() const { return cboShortcut_; }
  QComboBox* TextShortcutList() const { return cboTextShortcut_; }
  QLineEdit* CaptionEdit() const { return txtCaption_; }
  QPushButton* SampleButton() const { return cmdSample_; }
  QTextEdit* RichEditor() const { return rtfShared_; }
  QSlider* WidthSlider() const { return sldWidth_; }
  QSlider* HeightSlider() const { return sldHeight_; }
  QSlider* TextWidthSlider() const { return sldTextWidth_; }
  QSlider* TextHeightSlider() const { return sldTextHeight_; }
  QWidget* CaptionOutline() const { return captionOutline_; }
  QLabel* StateBox(int state) const { return picState_[static_cast<std::size_t>(state)]; }
  QLabel* ReadingLabel() const { return lblReading_; }
  QStackedWidget* ToolbarStack() const { return toolbars_; }
  QPushButton* OkButton() const { return cmdOK_; }
  QPushButton* CancelButton() const { return cmdCancel_; }
  QToolButton* KindButton(int kind) const { return kindButtons_[static_cast<std::size_t>(kind)]; }
  std::string CaptionRtf() const { return captionRtf_; }
  std::string AccessoryRtf() const { return accessoryRtf_; }
  QWidget* CurrentAppearancePanel() const;

  // Handlers, named after the controls and commands.
  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  void SetKind(int kind);
  void PreviousImageType();
  void NextImageType();
  void SelectState(int state);
  void FirstFrame();
  void PreviousFrameClick();
  void NextFrameClick();
  void LastFrameClick();
  void SetCurrentImage();
  void SetNewImage();
  void MoveImageBack();
  void MoveImageForward();
  void DeleteCurrentImage();
  void CopyCurrentImage();
  void MakeOriginalSize();
  void AutoFillClick();
  void CommandInformation_Click();
  void CommandWizard_Click();
  void Retrieve_Click();
  void SetAsDefault_Click();
  void ApplyTextColour(const QColor& colour);
  void ReceiveColour(int target, const QColor& colour);
  void ShowHelpTopic(const std::string& topic);

 protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  // Every control as Build left it, with no handler running.
  void ResetControls();
  void FillFontLists();
  QWidget* BuildImageToolbar();
  QWidget* BuildFormatToolbar();
  QWidget* BuildAppearanceTab();
  QWidget* BuildGraphicalPanel();
  QWidget* BuildWindowsPanel();
  QWidget* BuildTextPanel();
  QWidget* BuildExecutionTab();
  QWidget* BuildDescriptionTab();
  QWidget* BuildViewerTab();
  QWidget* BuildPositionTab();
  QToolButton* HelpTopicsButton();

  core::MessageAnswer Ask(const std::string& text, core::MessageKind kind,
                          core::MessageButtons buttons = core::MessageButtons::Ok);
  void Tell(const std::string& text) { Ask(text, core::MessageKind::Information); }
  void ShowTipOnce(int tip);

  // An image chosen with "Open Image...", read and resampled; nothing when cancelled or failed
  // (the message is shown here).
  std::optional<core::Bitmap> OpenImage();
  void StoreFrame(core::ImageState state, int frame, core::Bitmap picture);
  void AfterImageOperation();
  void DrawStateBox(int state);
  void DrawStateBoxes();
  void ShowToolbars();
  void OnTabChanged(int index);
  void SetEditorMode(bool accessory);
  void OnRichTextChanged();
  void OnSelectionFormat();
  void ApplyCharFormat(const std::function<void(QTextCharFormat&)>& change);
  void SetCaptionSize(int width, int height, QObject* from);
  void OnExitToggled(bool checked);
  void OnRestoreToggled(bool checked);
  void OnViewerToggled(bool checked);
  void CheckPositionEdit(QLineEdit* edit);
  int PositionFallback(QLineEdit* edit) const;
  void SetTextColourSwatch(const QColor& colour);
  void OnFontChosen(int index);

  const core::TZVButton* source_ = nullptr;
  core::TZVButton record_;
  ButtonDialogSetup setup_;
  std::optional<NewButtonDefaults> defaults_;
  int kind_ = 0;
  int currentState_ = 1;
  std::array<int, core::kImageStates> currentFrame_{};
  std::string captionRtf_;
  std::string accessoryRtf_;
  bool accessoryMode_ = false;
  bool editorModeSet_ = false;
  bool loadingRich_ = false;
  bool savedMinimize_ = false;
  bool savedRestore_ = false;
  bool manualPreviewBackground_ = false;
  bool loaded_ = false;
  bool cancelled_ = true;
  bool syncing_ = false;
  std::string lastImageName_;
  bool fontListsFilled_ = false;
  QSize firstSize_;  // the size the window took when it was first shown
  // What Build left, for ResetControls.
  std::vector<std::pair<QWidget*, QString>> builtToolTips_;
  QPalette builtEditorPalette_;

  QTimer* loadTimer_ = nullptr;
  QTimer* tipTimer_ = nullptr;
  QStackedWidget* toolbars_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QStackedWidget* appearancePanels_ = nullptr;
  std::array<QToolButton*, 3> kindButtons_{};
  QButtonGroup* kindGroup_ = nullptr;
  std::array<QLabel*, core::kImageStates> picState_{};
  std::array<QFrame*, core::kImageStates> stateFrames_{};
  QLineEdit* txtStateName_ = nullptr;
  QLineEdit* txtFrame_ = nullptr;
  QComboBox* cboAnimation_ = nullptr;
  QComboBox* cboShortcut_ = nullptr;
  QComboBox* cboTextShortcut_ = nullptr;
  QLineEdit* txtCaption_ = nullptr;
  QPushButton* cmdSample_ = nullptr;
  QWidget* samplePanel_ = nullptr;
  QSlider* sldWidth_ = nullptr;
  QSlider* sldHeight_ = nullptr;
  QSlider* sldTextWidth_ = nullptr;
  QSlider* sldTextHeight_ = nullptr;
  QLabel* lblSize_ = nullptr;
  QLabel* lblTextSize_ = nullptr;
  QWidget* captionPanel_ = nullptr;
  QWidget* captionOutline_ = nullptr;
  QWidget* descriptionHolder_ = nullptr;
  QTextEdit* rtfShared_ = nullptr;
  QComboBox* cboFont_ = nullptr;
  QComboBox* cboSize_ = nullptr;
  QToolButton* cmdTextColour_ = nullptr;
  QAction* actBold_ = nullptr;
  QAction* actItalic_ = nullptr;
  QAction* actUnderline_ = nullptr;
  std::array<QAction*, 3> actAlign_{};
  QAction* actSetAsDefault_ = nullptr;
  QColor textColour_;
  QLineEdit* txtCommand_ = nullptr;
  QLineEdit* txtArguments_ = nullptr;
  QCheckBox* chkMinimize_ = nullptr;
  QCheckBox* chkRestore_ = nullptr;
  QCheckBox* chkExit_ = nullptr;
  QCheckBox* chkMaximize_ = nullptr;
  QCheckBox* chkViewer_ = nullptr;
  QLineEdit* txtViewerName_ = nullptr;
  QLineEdit* txtViewerVersion_ = nullptr;
  QCheckBox* chkOrAbove_ = nullptr;
  QPushButton* cmdRetrieve_ = nullptr;
  QLineEdit* txtLeft_ = nullptr;
  QLineEdit* txtTop_ = nullptr;
  QLineEdit* txtWidth_ = nullptr;
  QLineEdit* txtHeight_ = nullptr;
  QLineEdit* txtTabIndex_ = nullptr;
  QCheckBox* chkDefault_ = nullptr;
  QLabel* lblReading_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace corvale::editor
