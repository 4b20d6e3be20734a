#pragma once

#include <QImage>
#include <array>
#include <functional>

#include "core/foundation/bitmap.h"
#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/colours/colourrules.h"
#include "editor/dialogs/colours/colourvalues.h"
#include "editor/dialogs/colours/dropdownwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace corvale::editor {

class ColourSwatch;
class ColourFieldView;

// The colour drop-down: palettes and custom colours on the swatch panel; "C&ustom Colors"
// adds the colour field with its saturation slider and the red, green and blue entry.
class TfrmColorsCls : public DropDownWindow {
  Q_OBJECT

 public:
  TfrmColorsCls(ColourValues& values, const ColourRequest& request);

  // What the window stands at; for the editor's tests and the picker.
  QRgb EditColour() const;
  int SelectedSwatch() const { return selected_; }
  QRgb SwatchColour(int number) const;
  bool FullWindow() const { return full_; }
  QImage FieldDisplay() const { return display_; }
  // Replaced by tests to hear the beeps.
  std::function<void()> beep;

  // Handlers of the window's controls.
  void Color_MouseDown(int number);
  void Color_MouseUp(int number);
  void cmdCustom_Click();
  void cmdPrevPalette_Click();
  void cmdNextPalette_Click();
  void ColourField_MouseDown(QPoint point);
  void ColourField_MouseMove(QPoint point);
  void trkSaturation_Change(int position);
  void edtChannel_Change(int channel);
  void udChannel_Change(int channel, int position);
  void cmdAdd_Click();
  void cmdResetAll_Click();
  void cmdPick_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSwatchPanel();
  void BuildFullWindow();
  void ShowPalette();
  void Select(int number);
  void SetEditColour(QRgb colour);
  void ShowEditColour();
  void RebuildDisplay();
  void Accept(QRgb colour);

  ColourValues& values_;
  ColourRequest request_;
  SwatchPalette palette_{};
  std::array<QRgb, kCustomColourSlots> customs_{};
  std::array<int, 3> channels_{};  // the last valid red, green, blue
  int selected_ = 0;
  int lastAddSlot_ = -1;
  bool full_ = false;
  core::Bitmap field_;
  core::Bitmap greyRamp_;
  core::Bitmap displayBitmap_;
  QImage display_;

  std::array<ColourSwatch*, kSwatchCount> swatches_{};
  QToolButton* prevPalette_ = nullptr;
  QToolButton* nextPalette_ = nullptr;
  QPushButton* custom_ = nullptr;
  ColourFieldView* fieldView_ = nullptr;
  QSlider* saturation_ = nullptr;
  QLabel* saturationValue_ = nullptr;
  QLabel* preview_ = nullptr;
  std::array<QLabel*, 3> channelSwatches_{};
  std::array<QLineEdit*, 3> edits_{};
  std::array<QSlider*, 3> bars_{};
};

}  // namespace corvale::editor
