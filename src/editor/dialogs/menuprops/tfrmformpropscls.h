/*
 * Declares the menu properties dialog, built from a PropertiesContext, a menu and
 * MenuPropertiesOptions. It edits a background bitmap with a preview image, a see-through colour
 * index and text settings through the widgets held below. Run shows it modally and stores the
 * confirmed MenuProperties in result_, which Result and Cancelled report afterwards.
 * TakeBackground and TakeTransparentIndex let other windows hand values back, and the constants
 * give preview sizes and the texts the dialog shows.
 */
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <optional>

#include "editor/dialogs/menuprops/menuproperties.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextCharFormat;
class QTextEdit;
class QTimer;
class QToolButton;

namespace corvale::editor {

inline constexpr int kBackPreviewWidth = 465;
inline constexpr int kBackPreviewHeight = 209;
inline constexpr int kMenuPropsOpenDelayMs = 10;
inline constexpr int kMenuPropertiesTip = 0;

inline constexpr const char* kNoBackgroundQuestion =
    "In order to proceed you must set a background image for your menu. Would you like to do "
    "that now?";
inline constexpr const char* kNoImageToCopy = "No image to copy.";
inline constexpr const char* kCaptionNotCp1252 =
    "The menu caption contains characters that cannot be stored in a menu file. Please use only "
    "characters of the Western European (Windows-1252) character set.";

class TfrmFormPropsCls : public QDialog {
  Q_OBJECT

 public:
  TfrmFormPropsCls(const PropertiesContext& context, const core::TZVMenu& menu,
                   MenuPropertiesOptions options);
  ~TfrmFormPropsCls() override;

  // Shows the dialog modally: the confirmed values, or nothing when cancelled.
  std::optional<MenuProperties> Run();
  const std::optional<MenuProperties>& Result() const { return result_; }
  // True whenever result_ holds no value, so it is also true before Run has been called, not only
  // after a cancel.
  bool Cancelled() const { return !result_.has_value(); }

  // The background being edited and the preview drawn of it.
  const core::Bitmap& Background() const { return background_; }
  const QImage& PreviewImage() const { return preview_; }
  int TransparentIndex() const { return transparentIndex_; }
  // The see-through colour as the chooser hands it back (9..14, -1 for none).
  void TakeTransparentIndex(int index);
  // A new background picture: it replaces the one being edited and the preview follows.
  void TakeBackground(core::Bitmap picture);
  QColor EditorBackground() const;

  void cmdOK_Click();
  void cmdHelp_Click();
  void OpenPicture();
  void SavePicture();
  void CopyPicture();
  void PastePicture();
  void RunWizard();
  void TransparentClick();
  void TextColourClick();
  void txtRate_LostFocus();

 private:
  void BuildLeftColumn(QWidget* column);
  void BuildRightColumn(QWidget* column);
  QWidget* BuildTextToolbar(QWidget* parent);
  void DrawPreview();
  void ShowTransparent();
  void Timer1_Timer();
  void PositionChosen(int position);
  void FollowLuminance();
  void ApplyCharFormat(const QTextCharFormat& format);
  void RefreshTextToolbar();
  core::MessageAnswer Ask(const std::string& text, core::MessageKind kind,
                          core::MessageButtons buttons);

  PropertiesContext context_;
  MenuPropertiesOptions options_;
  // A reference bound at construction, so the prompter must outlive the dialog.
  core::Prompter& prompter_;
  std::optional<MenuProperties> result_;
  core::Bitmap background_;
  QImage preview_;
  // Starts at 0, not at the -1 that TakeTransparentIndex documents for no colour.
  int transparentIndex_ = 0;
  bool manualBackground_ = false;
  QColor textColour_;

  // Every widget pointer starts null, as does each slot of the two arrays below.
  QLineEdit* Text1 = nullptr;
  QCheckBox* chkAnimate = nullptr;
  // One radio button per screen position, indexed 0 to core::kMaxScreenPosition inclusive.
  std::array<QRadioButton*, core::kMaxScreenPosition + 1> optPosition{};
  QLabel* lblPosition = nullptr;
  QCheckBox* chkSounds = nullptr;
  QLineEdit* txtRate = nullptr;
  QLabel* picBack = nullptr;
  QToolButton* pnlTransparent = nullptr;
  QToolButton* cmdTransparent = nullptr;
  QComboBox* cmbFont = nullptr;
  QComboBox* cmbSize = nullptr;
  QToolButton* cmdTextColour = nullptr;
  QToolButton* cmdBold = nullptr;
  QToolButton* cmdItalic = nullptr;
  QToolButton* cmdUnderline = nullptr;
  std::array<QToolButton*, 3> cmdAlign{};
  QTextEdit* RichEdit1 = nullptr;
  QTimer* Timer1 = nullptr;
};

}  // namespace corvale::editor
