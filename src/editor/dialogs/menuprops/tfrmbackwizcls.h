#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/foundation/bitmap.h"
#include "core/foundation/prompter.h"
#include "core/graphics/background.h"
#include "core/graphics/scaling.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTimer;
class QToolButton;

// "Background Wizard": a plain, gradient or photo background with a raised border and a title
// banner, previewed at the top left of the screen while the author works.
namespace corvale::editor {

struct ColourValues;
class TfrmSampBackCls;

inline constexpr int kWizardSwatches = 8;
inline constexpr int kWizardRenderMs = 200;
// The start page's sample pictures: the first change, the next ones, after the first round.
inline constexpr int kSampleFirstMs = 750;
inline constexpr int kSampleNextMs = 2400;
inline constexpr int kSampleLaterMs = 3600;

// Picks a picture file; empty when the author cancels.
using PictureChooser = std::function<QString(QWidget* parent)>;

class TfrmBackWizCls : public QDialog {
  Q_OBJECT

 public:
  enum Page { kStartPage = 0, kBackgroundPage = 1, kBannerPage = 2 };

  // colours: the editor-wide colour values the swatches' drop-downs use (may be null).
  TfrmBackWizCls(ColourValues* colours, core::Prompter& prompter, QWidget* parent = nullptr);
  ~TfrmBackWizCls() override;

  // The picture the wizard made or loaded; nothing after Cancel or a cancelled file dialog.
  const std::optional<core::Bitmap>& Picture() const { return picture_; }
  // "Open Photo..." for the start page's own picture and the photo background.
  void SetPictureChooser(PictureChooser chooser) { chooser_ = std::move(chooser); }

  // The settings as the controls show them, and the title's font.
  core::BackgroundSettings Settings() const;
  QFont TitleFont() const;
  // Draws the whole picture now (Timer2 does it once the controls rest).
  void RenderNow();
  // The last picture drawn, as the preview shows it.
  const core::Bitmap& Working() const { return working_; }
  TfrmSampBackCls* Preview() const { return preview_; }
  int CurrentPage() const;
  bool Changed() const { return changed_; }
  // How often the background and border were drawn (a title alone does not count).
  int BackdropRenders() const { return backdropRenders_; }
  // A swatch's colour, as a drop-down delivers it (-100 - swatch number).
  void DeliverColour(int target, QColor colour);
  QColor SwatchColour(int swatch) const { return swatchColours_[static_cast<std::size_t>(swatch)]; }

  void cmdNext_Click();
  void cmdBack_Click();
  void cmdCancel_Click();
  void Timer2_Timer();
  void SwatchClick(int swatch);
  void cmdBrowse_Click();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildStartPage();
  QWidget* BuildBackgroundPage();
  QWidget* BuildBannerPage();
  QToolButton* Swatch(int number, QWidget* parent);
  void ShowSwatch(int number);
  void ShowPage(int page);
  void MarkChanged();
  void TitleTextChanged();
  void WidthMoved(int value);
  void HeightMoved(int value);
  void FadeToggled(bool on);
  void PhotoOptionsEnabled();
  void LoadPhotoIfNew();
  void DrawTitleAndShow(const core::BackgroundSettings& settings, const core::TitleText& title);
  void ShowPreview();
  void NextSample();
  void Finish();
  core::TitleText MeasuredTitle() const;

  ColourValues* colours_;
  core::Prompter& prompter_;
  PictureChooser chooser_;
  std::optional<core::Bitmap> picture_;

  // The working picture, the backdrop it was drawn on (for a title change alone), the photo.
  core::Bitmap working_;
  core::Backdrop backdrop_;
  core::PhotoState photo_;
  core::Scaler scaler_;
  QString photoFile_;
  bool photoScaledSmooth_ = false;
  bool changed_ = false;
  bool titleOnly_ = false;
  bool finished_ = false;
  int backdropRenders_ = 0;
  int lastWidth_ = -1;
  int lastHeight_ = -1;
  int lastThickness_ = -1;
  bool settingSliders_ = false;
  std::array<QColor, kWizardSwatches> swatchColours_{};
  QColor fadeHeldColour_;

  std::array<QImage, 3> samples_;
  int sampleIndex_ = 0;
  bool samplesWrapped_ = false;

  QLabel* lblCaption = nullptr;
  QStackedWidget* pages_ = nullptr;
  QPushButton* cmdBack = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdCancel = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  TfrmSampBackCls* preview_ = nullptr;

  // Start page.
  QRadioButton* Option1001 = nullptr;
  QRadioButton* Option1000 = nullptr;
  QLabel* Image1 = nullptr;
  // Background page.
  QScrollBar* HScroll1000 = nullptr;
  QScrollBar* HScroll1001 = nullptr;
  QLabel* Label3000 = nullptr;
  QLabel* Label3001 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QRadioButton* Option2001 = nullptr;
  QRadioButton* Option2002 = nullptr;
  QRadioButton* Option2000 = nullptr;
  QComboBox* Combo1000 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* cmdBrowse = nullptr;
  QRadioButton* Option3000 = nullptr;
  QRadioButton* Option3001 = nullptr;
  QRadioButton* Option3002 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QLabel* Label4 = nullptr;
  // Banner page.
  QLineEdit* Text1 = nullptr;
  QRadioButton* Option4000 = nullptr;
  QRadioButton* Option4001 = nullptr;
  QRadioButton* Option4002 = nullptr;
  QComboBox* cmbTB000 = nullptr;
  QComboBox* Combo2 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  QToolButton* ToolButton4 = nullptr;
  QScrollBar* ScrollBar2 = nullptr;
  QLabel* Label7 = nullptr;
  QRadioButton* Option5000 = nullptr;
  QRadioButton* Option5001 = nullptr;
  QRadioButton* Option5002 = nullptr;
  QComboBox* Combo1001 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QRadioButton* Option6000 = nullptr;
  QRadioButton* Option6001 = nullptr;
  QCheckBox* Check1 = nullptr;
  QScrollBar* HScroll2 = nullptr;
  QLabel* Label5 = nullptr;
  std::array<QToolButton*, kWizardSwatches> pnlColor{};
};

// The title as the wizard draws it: measured and drawn in `font` on the picture (96 dots per
// inch), its height sizing the banner.
core::TitleText WizardTitle(const QString& text, const QFont& font);

}  // namespace corvale::editor
