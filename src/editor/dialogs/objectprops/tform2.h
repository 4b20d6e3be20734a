/*
 * Declares the properties dialog for placed objects, the constants its pages share and two structs
 * passed into it. ObjectPropsSession outlives each dialog and carries the scaling and preset
 * choices from one opening to the next, while ObjectPropsEnvironment hands in the menu, the preset
 * folder and other things around the object. TForm2 works on its own copy of the object; Run shows
 * it and returns that copy only when OK was pressed. The public handlers stand for the controls'
 * events and can also be called directly.
 */
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"
#include "core/graphics/scaling.h"
#include "editor/dialogs/objectprops/shapepresets.h"

class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QStackedWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QWidget;

// The object properties dialog for placed images, texts and shapes, with the shape presets.
namespace corvale::editor {

struct ColourValues;
class TForm5;

// Range of every size scroll bar; ShowSize clamps object sides into it, so a 1000 wide object puts
// the bar at 800.
inline constexpr int kSizeBarMin = 2;
inline constexpr int kSizeBarMax = 800;
// SizeEdited refuses typed sides outside 1..this, and AspectSide clamps its result to it.
inline constexpr int kMaxObjectSide = 9999;  // larger sizes are refused like text
// LoadImageFile scales a picture whose longer side exceeds this down until that side is 800.
inline constexpr int kLargeImageSide = 800;  // larger pictures are resampled on loading
inline constexpr int kThumbnailSide = 42;
inline constexpr int kThumbnailRounding = 26;
// Ticks of the 10 ms timer between the last size change and the shape redraw.
inline constexpr int kShapeRedrawTicks = 20;
// Shown over an empty image area; kResizingLargeImage replaces it while a large picture is being
// resampled.
inline constexpr const char* kClickBrowse = "(Click Browse to set)";
inline constexpr const char* kResizingLargeImage = "Resizing Large Image...";
inline constexpr const char* kTextBackgroundNote =
    "The background color has been set to the average color of the relevant section of the "
    "menu. Alternatively you can right-click on the area to set the color manually. The "
    "background color is used for the preview only.";
// Starting text for a placed text whose accessoryText is empty.
inline constexpr const char* kTemplateRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Arial;}{\\f1\\fnil Segoe UI;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard"
    "\\cf1\\fs20 Type Here...\\f1 \\par }";
inline constexpr std::array<const char*, 6> kShapeNames = {
    "Horizonal Line", "Vertical Line", "Rounded Rectangle", "Square Rectangle", "Circle", "Oval"};

// Kept while the editor runs, not saved.
struct ObjectPropsSession {
  // Read by ApplySize and changed by chkLockAspect_Click.
  bool lockAspectRatio = true;
  // Chooses ScaleSmooth over ScaleFast for the OK and Preview scaling.
  bool highQualityScaling = true;
  // 1-based; Form_Load clamps it to 1..kPresetRanges before use.
  int presetRange = 1;
  core::Scaler scaler;
};

// What the dialog may read and use around the object.
struct ObjectPropsEnvironment {
  // May be null: the text backdrop preview then stays white and the OK render uses colour 0 with
  // no shadow.
  const core::TZVMenu* menu = nullptr;  // background for the text's backdrop, shadow depth
  std::filesystem::path presetsFolder;  // where favs1.lst..favs3.lst live
  ColourValues* colours = nullptr;      // nullptr: the colour buttons do nothing
  // May be null; after a successful load it holds the picture's absolute folder with a trailing
  // slash.
  std::string* imageFolder = nullptr;   // the folder Browse starts in, updated on a pick
  std::function<void(const char* topic)> openHelp;
};

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  TForm2(const core::TZVButton& object, ObjectPropsEnvironment environment,
         ObjectPropsSession& session, core::Prompter& prompter, QWidget* parent = nullptr);
  ~TForm2() override;

  // Shows the dialog modally: the confirmed object, or nothing when cancelled.
  std::optional<core::TZVButton> Run();
  bool Cancelled() const { return cancelled_; }
  const std::optional<core::TZVButton>& Result() const { return result_; }
  // The copy being edited, including changes not yet confirmed.
  const core::TZVButton& WorkingRecord() const { return work_; }
  QImage ShapePreview() const;
  QImage ImagePreview() const;
  QColor TextBackground() const { return textBackground_; }
  bool AutomaticTextBackground() const { return automaticBackground_; }
  const std::vector<ShapePreset>& Presets() const { return presets_; }
  int SelectedPreset() const { return selectedPreset_; }
  // -1 when no shape redraw is pending.
  int ShapeCountdown() const { return shapeCountdown_; }
  TForm5* EdgeRounding() const { return edgeRounding_; }

  // Bottom row.
  void txtWidth_Change();
  void txtHeight_Change();
  void SizeBar_Change(bool width, int value);
  void cmdOK_Click();
  void cmdCancel_Click();
  // Image page.
  void cmdBrowse_Click();
  // Returns false, after a message, when the file is missing or yields no picture.
  bool LoadImageFile(const QString& path);
  void cmdOriginalSize_Click();
  void chkLockAspect_Click(bool on);
  void chkHighQuality_Click(bool on);
  void cmdPreview_Click();
  // Text page.
  void ApplyTextFormat(const std::function<void(class QTextCharFormat&)>& change);
  void RichEdit1_SelectionChange();
  // Shape page and colours.
  void cboShape_Change(int index);
  void cboThickness_Change(int index);
  void FillStyle_Click(int style);
  void ApplyPickedColour(int target, QColor colour);
  void cmdCornerRounding_Click();
  void SetRounding(int rounding);
  void cmdAddPreset_Click();
  void cmdDeletePreset_Click();
  void cboRange_Change(int index);
  // Both take the 1-based thumbnail position that eventFilter passes.
  void PresetImg_Enter(int number);
  void PresetImg_Click(int number);
  void Timer1_Timer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildImagePage();
  QWidget* BuildTextPage();
  QWidget* BuildShapePage();
  QWidget* BuildBottomRow();
  void CreateThumbnails();
  void Form_Load();
  void SizeEdited(bool widthEdited);
  void ApplySize(bool widthEdited);
  void ShowSize();
  void ShowImage(const core::Bitmap* frame);
  void ShowShapeValues();
  void EnableShapeTools();
  void RenderShapePreview();
  void ShowColourSwatch(QToolButton* button, std::int32_t colour);
  void OpenColour(QWidget* anchor, int target, QColor current);
  void LoadRange(int range);
  void SaveRange();
  void PlaceHighlight();
  void FitPresetStrip();
  void ShowTextBackground(QColor colour);

  core::TZVButton work_;
  ObjectPropsEnvironment environment_;
  ObjectPropsSession& session_;
  core::Prompter& prompter_;
  // Turns false only in cmdOK_Click, so closing the window any way other than OK counts as
  // cancelled.
  bool cancelled_ = true;
  // True until Form_Load has filled the controls; the size handlers return early while it is set.
  bool loading_ = true;
  bool syncing_ = false;  // a size control is being set from the other side
  // Set only by cmdOK_Click and reset by cmdCancel_Click.
  std::optional<core::TZVButton> result_;
  // True while the image label shows the scaled frame 1 made by Preview rather than frame 0.
  bool previewShown_ = false;
  // -1 when idle, else ticks left until RenderShapePreview; ShowSize sets it to kShapeRedrawTicks
  // for shapes.
  int shapeCountdown_ = -1;
  QColor textBackground_;
  bool automaticBackground_ = true;
  std::vector<ShapePreset> presets_;
  int selectedPreset_ = 0;  // 1-based, 0 for none
  // Has room for the range numbers 1..kPresetRanges as indexes.
  std::array<bool, kPresetRanges + 1> damagedRange_{};
  // Closed by OK and by Cancel when present.
  TForm5* edgeRounding_ = nullptr;

  QStackedWidget* pages_ = nullptr;
  QLineEdit* txtLeft_ = nullptr;
  QLineEdit* txtTop_ = nullptr;
  QLineEdit* txtWidth_ = nullptr;
  QLineEdit* txtHeight_ = nullptr;
  // One pair per page added through WithSizeBarsForPage; ShowSize moves them all, and the width
  // bars are the horizontal ones.
  std::vector<QScrollBar*> widthBars_;
  std::vector<QScrollBar*> heightBars_;
  // Image page.
  QScrollArea* imageArea_ = nullptr;
  QLabel* imgPreview_ = nullptr;
  QLabel* lblClickBrowse_ = nullptr;
  QPushButton* chkLockAspect_ = nullptr;
  QPushButton* chkHighQuality_ = nullptr;
  // Text page.
  QFontComboBox* cboFont_ = nullptr;
  QComboBox* cboSize_ = nullptr;
  QToolButton* cmdTextColour_ = nullptr;
  QToolButton* cmdBold_ = nullptr;
  QToolButton* cmdItalic_ = nullptr;
  QToolButton* cmdUnderline_ = nullptr;
  QButtonGroup* alignment_ = nullptr;
  QTextEdit* richEdit1_ = nullptr;
  // Shape page.
  QComboBox* cboShape_ = nullptr;
  QComboBox* cboThickness_ = nullptr;
  QToolButton* cmdLineColour_ = nullptr;
  QButtonGroup* fillStyles_ = nullptr;
  QToolButton* cmdFillColour_ = nullptr;
  QToolButton* cmdGradientColour_ = nullptr;
  QToolButton* cmdCornerRounding_ = nullptr;
  QComboBox* cboRange_ = nullptr;
  QScrollArea* presetStrip_ = nullptr;
  QWidget* presetHolder_ = nullptr;
  QFrame* presetHighlight_ = nullptr;
  std::vector<QLabel*> thumbnails_;
  QLabel* imgShape_ = nullptr;
  QTimer* timer1_ = nullptr;
};

// The dialog's caption for the object's kind.
const char* ObjectPropsCaption(std::int32_t kind);
// Lock Aspect Ratio: the other side from the picture's proportions, rounded half to even.
int AspectSide(int pictureSide, int pictureOtherSide, int otherSide);

}  // namespace corvale::editor
