// The colour drop-down and the picture colour picker, driven with the mouse and the keyboard.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <filesystem>

#include "editor/dialogs/colours/colourrules.h"
#include "editor/dialogs/colours/colours_fixture.h"
#include "editor/dialogs/colours/tfrmclrpickcls.h"
#include "editor/dialogs/colours/tfrmcolorscls.h"
#include "editor/document/settings.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::testing {
namespace {

using editor::TfrmColorsCls;

// Opens the colour drop-down against the fixture's anchor button and drives it. Delivered colours
// land in delivered through Receiver(). The shared values hold the target, palette index,
// saturation and custom colours between openings, and the helpers find child widgets by object
// name.
class ColourDropDownTest : public DropDownTest {
 protected:
  // Builds a request for the given target and current colour, with an optional picture for the
  // picker. The beep hook is replaced so refused entries are counted instead of sounded. Pending
  // events are processed so the window is shown and laid out before the test looks at it.
  TfrmColorsCls* Open(int target, QColor current, QImage picture = {}) {
    editor::ColourRequest request;
    request.anchor = button;
    request.target = target;
    request.current = current;
    request.pickPicture = std::move(picture);
    request.deliver = Receiver();
    request.prompter = &prompter;
    TfrmColorsCls* window = editor::OpenColourDropDown(values, request);
    window->beep = [this] { ++beeps; };
    QCoreApplication::processEvents();
    return window;
  }
  // Swatches are named Color plus a three-digit, zero-padded number: swatch 3 is Color003.
  static QWidget* Swatch(TfrmColorsCls* window, int number) {
    return window->findChild<QWidget*>(QStringLiteral("Color%1").arg(number, 3, 10, QChar('0')));
  }
  static QLineEdit* Edit(TfrmColorsCls* window, const char* name) {
    return window->findChild<QLineEdit*>(name);
  }
  static QPushButton* Button(TfrmColorsCls* window, const char* name) {
    return window->findChild<QPushButton*>(name);
  }
  static void ClickSwatch(TfrmColorsCls* window, int number) {
    Click(Swatch(window, number), QPoint(5, 5));
  }
  // Processing events after the click lets any close or delivery it triggers happen before the
  // test checks.
  static void Press(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Enters the edit and types over its whole text, as the author does.
  static void TypeInto(QLineEdit* edit, const QString& text) {
    // Focus comes first and everything is selected, so the first key typed replaces the old text
    // rather than adding to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  ScriptedPrompter prompter;
  // Counts calls of the window's beep hook, which Open replaces.
  int beeps = 0;
};

TEST_F(ColourDropDownTest, OneClickOnASwatchDeliversAndCloses) {
  // While the window is open, colorTarget holds the target it was opened for; delivering resets it
  // to kNoColourTarget.
  QPointer<TfrmColorsCls> window = Open(editor::kObjectTextColour, Qt::black);
  EXPECT_EQ(values.colorTarget, editor::kObjectTextColour);
  EXPECT_EQ(window->size(), editor::kSwatchPanelSize);
  // One pixel below the button's lower-left corner.
  const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
  EXPECT_EQ(window->pos(), corner + QPoint(0, 1));

  // A single click on a swatch in the small window delivers at once: one delivery with the
  // target's code, the colour stored in currentColor, and the window closed.
  ClickSwatch(window, 3);  // 255000000
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].code, editor::kObjectTextColour);
  EXPECT_EQ(delivered[0].colour, qRgb(255, 0, 0));
  // Only the low 24 bits are compared, so the top byte of currentColor does not matter.
  EXPECT_EQ(values.currentColor & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(values.colorTarget, editor::kNoColourTarget);
  EXPECT_TRUE(Gone(window));
}

TEST_F(ColourDropDownTest, OpeningFramesTheFirstSwatchOfTheCurrentColour) {
  // Grey customs put 212 grey in the custom row at swatch 37, the second custom slot. (255, 255,
  // 128) sits at swatches 10 and 15 and the first is framed; a colour found nowhere frames swatch
  // 0, which is none.
  values.customColours = editor::ResetAllGreys();
  const struct {
    QColor current;
    int framed;
  } cases[] = {{QColor(255, 255, 128), 10},
               {QColor(64, 0, 0), 1},
               {QColor(212, 212, 212), 37},
               {QColor(1, 2, 3), 0}};
  for (const auto& c : cases) {
    QPointer<TfrmColorsCls> window = Open(5, c.current);
    EXPECT_EQ(window->SelectedSwatch(), c.framed) << c.current.name().toStdString();
    EXPECT_EQ(window->EditColour(), c.current.rgb());
    EXPECT_EQ(Edit(window, "edtGreen")->text().toInt(), c.current.green());
    // Closing without a choice must deliver nothing; this is checked after the loop, along with
    // the cleared target.
    window->close();
    EXPECT_TRUE(Gone(window));
  }
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(values.colorTarget, editor::kNoColourTarget);
}

TEST_F(ColourDropDownTest, FullWindowSelectsOnClickAndDeliversTypedColourOnOK) {
  QPointer<TfrmColorsCls> window = Open(18, QColor(0, 0, 0));
  // cmdCustom widens the window. From then on a swatch click only selects and fills the edits, and
  // nothing is delivered until OK.
  Press(Button(window, "cmdCustom"));
  EXPECT_TRUE(window->FullWindow());
  EXPECT_GT(window->width(), editor::kSwatchPanelSize.width());
  ClickSwatch(window, 18);  // 000255000
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(window->SelectedSwatch(), 18);
  EXPECT_EQ(Edit(window, "edtGreen")->text(), "255");

  const struct {
    const char* edit;
    const char* typed;
    const char* shown;
    int beeps;
  } steps[] = {{"edtRed", "300", "255", 1},  // limited
               {"edtRed", "x", "255", 1},    // refused: the last valid value comes back
               {"edtGreen", "128", "128", 0},
               {"edtBlue", "-", "0", 1},  // a lone sign is no integer: blue stays 0
               {"edtBlue", "64", "64", 0}};
  // Beeps are counted across steps, so each row adds its own to the running total.
  int expectedBeeps = 0;
  for (const auto& step : steps) {
    TypeInto(Edit(window, step.edit), step.typed);
    expectedBeeps += step.beeps;
    EXPECT_EQ(Edit(window, step.edit)->text(), step.shown) << step.edit << " " << step.typed;
    EXPECT_EQ(beeps, expectedBeeps) << step.typed;
  }
  // Red is 255 from the limited entry, with green 128 and blue 64 as typed.
  EXPECT_EQ(window->EditColour(), qRgb(255, 128, 64));
  // The bars follow the edits, and moving a bar writes into its edit.
  EXPECT_EQ(window->findChild<QSlider*>("udGreen")->value(), 128);
  // Moving the blue bar to 65 updates its edit, the edit colour and the preview. The preview's
  // style sheet names the colour in hex: 255, 128, 65 is ff, 80, 41.
  window->findChild<QSlider*>("udBlue")->setValue(65);
  EXPECT_EQ(Edit(window, "edtBlue")->text(), "65");
  EXPECT_EQ(window->EditColour(), qRgb(255, 128, 65));
  const QString preview = window->findChild<QLabel*>("pnlPreview")->styleSheet();
  EXPECT_TRUE(preview.contains("#ff8041")) << preview.toStdString();

  // OK delivers the colour the edits hold, with the target the window was opened for, and closes
  // the window.
  Press(Button(window, "cmdOK"));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].code, 18);
  EXPECT_EQ(delivered[0].colour, qRgb(255, 128, 65));
  EXPECT_TRUE(Gone(window));
}

TEST_F(ColourDropDownTest, FullWindowStaysOnTheScreen) {
  const QRect room = owner->screen()->availableGeometry();
  // The button near the lower right corner: the full window does not fit below it.
  owner->move(room.right() - 260, room.bottom() - 240);
  QCoreApplication::processEvents();
  // Both the small window and the wider full window must lie inside the screen's available area,
  // even though the full window does not fit below the button.
  QPointer<TfrmColorsCls> window = Open(18, QColor(0, 0, 0));
  EXPECT_TRUE(room.contains(window->frameGeometry()));
  Press(Button(window, "cmdCustom"));
  EXPECT_TRUE(room.contains(window->frameGeometry()))
      << window->frameGeometry().x() << "," << window->frameGeometry().y();
  // Enter accepts what the edits show.
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].colour, qRgb(0, 0, 0));
}

TEST_F(ColourDropDownTest, AddReachesCustomColoursOnlyThroughOKAndResetAllAtOnce) {
  // Add puts the edit colour into the window's custom row only. Cancel throws it away, so the
  // shared custom colours stay as they were.
  const auto before = values.customColours;
  QPointer<TfrmColorsCls> window = Open(18, QColor(10, 20, 30));
  Press(Button(window, "cmdCustom"));
  Press(Button(window, "cmdAdd"));
  EXPECT_EQ(window->SwatchColour(36), qRgb(10, 20, 30));
  EXPECT_EQ(window->SelectedSwatch(), 36);
  Press(Button(window, "cmdCancel"));
  EXPECT_TRUE(Gone(window));
  EXPECT_EQ(values.customColours, before);
  EXPECT_TRUE(delivered.empty());

  window = Open(18, QColor(10, 20, 30));
  Press(Button(window, "cmdCustom"));
  // Reset All followed by Cancel still leaves the greys in the shared values: unlike Add, it
  // writes them at once.
  Press(Button(window, "cmdResetAll"));
  Press(Button(window, "cmdCancel"));
  EXPECT_TRUE(Gone(window));
  EXPECT_EQ(values.customColours, editor::ResetAllGreys());

  // Eight additions: slots 1 to 7, then the first again.
  window = Open(18, QColor(0, 0, 0));
  Press(Button(window, "cmdCustom"));
  // Red runs from 1 to 8. Adds 1 to 7 fill slots 0 to 6, and add 8 wraps back to slot 0, which is
  // swatch 36. Slot 0 ends as (8, 0, 0) and each other slot k as (k + 1, 0, 0).
  for (int i = 1; i <= 8; ++i) {
    TypeInto(Edit(window, "edtRed"), QString::number(i));
    Press(Button(window, "cmdAdd"));
  }
  EXPECT_EQ(window->SelectedSwatch(), 36);
  Press(Button(window, "cmdOK"));
  EXPECT_EQ(values.customColours[0], qRgb(8, 0, 0));
  for (int k = 1; k < editor::kCustomColourSlots; ++k) {
    EXPECT_EQ(values.customColours[static_cast<std::size_t>(k)], qRgb(k + 1, 0, 0)) << k;
  }
}

TEST_F(ColourDropDownTest, PaletteArrowsWrapAndStayForTheNextOpening) {
  values.colourPaletteIndex = 7;  // as a settings file may bring it: palette 5, the copy
  QPointer<TfrmColorsCls> window = Open(18, QColor(0, 0, 0));
  // Opening limits 7 to 5, and palette 5 starts with the same (64, 0, 0) as palette 0.
  EXPECT_EQ(values.colourPaletteIndex, 5);
  EXPECT_EQ(window->SwatchColour(1), qRgb(64, 0, 0));
  QWidget* next = window->findChild<QWidget*>("cmdNextPalette");
  QWidget* previous = window->findChild<QWidget*>("cmdPrevPalette");
  // From 5, Next goes to 0, and Previous from 0 wraps to 3. Next then steps 0, 1, 2, 3, so the
  // arrows cycle through palettes 0 to 3. Each step is written straight into values.
  const struct {
    QWidget* arrow;
    int index;
    QRgb first;
  } steps[] = {{next, 0, qRgb(64, 0, 0)}, {previous, 3, qRgb(162, 74, 15)},
               {next, 0, qRgb(64, 0, 0)}, {next, 1, qRgb(153, 102, 0)},
               {next, 2, qRgb(0, 0, 32)}, {next, 3, qRgb(162, 74, 15)}};
  for (const auto& step : steps) {
    QTest::mouseClick(step.arrow, Qt::LeftButton);
    EXPECT_EQ(values.colourPaletteIndex, step.index);
    EXPECT_EQ(window->SwatchColour(1), step.first) << step.index;
  }
  window->close();
  EXPECT_TRUE(Gone(window));
  // The index left at 3 is kept in values, so a new window opens on palette 3.
  window = Open(18, QColor(0, 0, 0));
  EXPECT_EQ(window->SwatchColour(1), qRgb(162, 74, 15));
}

TEST_F(ColourDropDownTest, ColourFieldFollowsTheSaturationAndGivesThePixelUnderThePointer) {
  QPointer<TfrmColorsCls> window = Open(18, QColor(255, 0, 0));  // swatch 3 framed
  Press(Button(window, "cmdCustom"));
  ASSERT_EQ(window->SelectedSwatch(), 3);
  QWidget* field = window->findChild<QWidget*>("imgColourField");
  ASSERT_NE(field, nullptr);
  // Row 104 of 209 is the unshaded hue strip: column 90 is (d(30), 255, 0), d(30) = 29/60 x 255.
  QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(90, 104));
  EXPECT_EQ(window->EditColour(), qRgb(123, 255, 0));
  EXPECT_EQ(window->SelectedSwatch(), 0);  // pressing the field clears the palette frame
  // A drag past the field's edge is held to it: the grey columns at the right.
  QTest::mouseMove(field, QPoint(500, 104));
  QMouseEvent drag(QEvent::MouseMove, QPointF(500, 104), field->mapToGlobal(QPointF(500, 104)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drag);
  EXPECT_EQ(window->EditColour(), qRgb(128, 128, 128));
  QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(379, 104));

  // Saturation 0 shows the grey ramp: the colour depends on the row only.
  auto* slider = window->findChild<QSlider*>("trkSaturation");
  EXPECT_EQ(slider->value(), 100);
  slider->setValue(0);
  EXPECT_EQ(window->findChild<QLabel*>("lblSaturation")->text(), "0");
  QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(30, 0));
  // Row 0 of 209 gives (1 - 1/209) x 255 = 253.78, cut to 253.
  const int top = static_cast<int>((1.0 - 1.0 / 209) * 255);
  EXPECT_EQ(window->EditColour(), qRgb(top, top, top));
  QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(30, 0));
  // The drawn field matches what was picked: the pixel at column 200 of row 0 is the same grey,
  // compared without the alpha byte.
  EXPECT_EQ(window->FieldDisplay().pixel(200, 0) & 0xFFFFFFu, qRgb(top, top, top) & 0xFFFFFFu);

  // The slider position reaches values.saturationPosition when OK is pressed and comes back on the
  // next opening.
  slider->setValue(40);
  Press(Button(window, "cmdOK"));
  EXPECT_EQ(values.saturationPosition, 40);
  window = Open(18, QColor(0, 0, 0));
  EXPECT_EQ(window->findChild<QSlider*>("trkSaturation")->value(), 40);
}

// The properties dialogs open it from their own modal loop: the dialog must not block it.
// Clicks go through the window system here, where modal blocking happens.
TEST_F(ColourDropDownTest, OpensAndDeliversOverAModalDialog) {
  // The drop-down is opened from a zero-delay timer, which fires inside dialog.exec(), while the
  // dialog's own modal loop is running.
  QDialog dialog(owner.get());
  auto* caption = new QPushButton("Caption Color", &dialog);
  QPointer<TfrmColorsCls> window;
  bool clicked = false;
  QTimer::singleShot(0, [&] {
    editor::ColourRequest request;
    request.anchor = caption;
    request.target = editor::kButtonTextColour;
    request.current = Qt::black;
    request.deliver = Receiver();
    window = editor::OpenColourDropDown(values, request);
    if (!QTest::qWaitForWindowExposed(window)) return;
    // The click lands at swatch 13's centre on the window handle. If the window is never exposed,
    // the lambda returns early and leaves clicked false, which fails the test.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      editor::SwatchRect(13).center());
    clicked = true;
    // Accepting ends exec() so the checks below can run.
    dialog.accept();
  });
  dialog.exec();
  ASSERT_TRUE(clicked);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].code, editor::kButtonTextColour);
  EXPECT_EQ(delivered[0].colour, qRgb(255, 255, 0));
}

TEST_F(ColourDropDownTest, LosingTheFocusClosesWithoutDelivering) {
  // The 99 is typed but never accepted: activating the owner takes the focus, which closes the
  // window and drops it.
  QPointer<TfrmColorsCls> window = Open(4, QColor(0, 0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Press(Button(window, "cmdCustom"));
  TypeInto(Edit(window, "edtRed"), "99");
  ActivateOwner();
  EXPECT_TRUE(Gone(window));
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(values.colorTarget, editor::kNoColourTarget);
}

TEST_F(ColourDropDownTest, PickWithoutAPictureSaysSoAndStaysOpen) {
  // With no picture in the request, Pick only shows an information message, and the window stays
  // open.
  QPointer<TfrmColorsCls> window = Open(18, QColor(0, 0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Press(Button(window, "cmdCustom"));
  EXPECT_EQ(Button(window, "cmdPick")->toolTip(), "Pick a color from your menu background.");
  Press(Button(window, "cmdPick"));
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"There is currently no background image to pick from."});
  EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Information);
  EXPECT_FALSE(Gone(window));
}

TEST_F(ColourDropDownTest, PickTakesTheBackgroundPixelUnderTheClick) {
  // A dark 300 x 120 picture with a 20 x 20 patch of (12, 200, 99) at x 200 to 219, y 40 to 59.
  // The picker is later pointed at (205, 45), inside the patch.
  QImage background(300, 120, QImage::Format_RGB32);
  background.fill(qRgb(10, 10, 10));
  for (int y = 40; y < 60; ++y) {
    for (int x = 200; x < 220; ++x) background.setPixel(x, y, qRgb(12, 200, 99));
  }
  // The target -103 is passed through untouched and comes back as the delivery code.
  QPointer<TfrmColorsCls> window = Open(-103, QColor(0, 0, 0), background);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Press(Button(window, "cmdCustom"));
  bool pickerSeen = false;
  // The picker runs modally: it is driven from inside its own loop.
  QTimer::singleShot(0, [&pickerSeen] {
    // The timer is queued before Pick is pressed, so it fires once the picker's loop runs and
    // finds the picker as the active modal widget. Any failed check leaves pickerSeen false.
    auto* picker = qobject_cast<editor::TfrmClrPickCls*>(QApplication::activeModalWidget());
    if (picker == nullptr) return;
    pickerSeen = picker->windowTitle() == "Color Picker" && picker->width() >= 490 &&
                 picker->height() >= 200;
    QWidget* picture = picker->findChild<QWidget*>("imgPicture");
    QTest::mouseMove(picture, QPoint(205, 45));
    // A move with no button held is a hover: the colour label must show the pixel under the
    // pointer before the click picks it.
    QMouseEvent hover(QEvent::MouseMove, QPointF(205, 45), picture->mapToGlobal(QPointF(205, 45)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &hover);
    const QString shown = picker->findChild<QLabel*>("lblColour")->text();
    if (shown != "RGB(12, 200, 99)") pickerSeen = false;
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(205, 45));
  });
  Press(Button(window, "cmdPick"));
  EXPECT_TRUE(pickerSeen);
  ASSERT_FALSE(window.isNull());  // the modal picker did not close the drop-down
  // The picked pixel goes into the edits, not straight to delivery; OK delivers it.
  EXPECT_EQ(window->EditColour(), qRgb(12, 200, 99));
  EXPECT_EQ(Edit(window, "edtBlue")->text(), "99");
  Press(Button(window, "cmdOK"));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].code, -103);
  EXPECT_EQ(delivered[0].colour, qRgb(12, 200, 99));
}

TEST_F(ColourDropDownTest, CustomColourAndPaletteSurviveTheSettingsFile) {
  // Round trip through a settings file. The test starts from the defaults, changes the palette and
  // custom slot 0, saves, loads, and opens a window with the colours read back.
  ScratchFolder folder;
  const std::filesystem::path file = folder.path() / "corvale-editor.ini";
  const editor::EditorSettings defaults = editor::DefaultSettings(folder.Folder(), 1024, 768);
  editor::TakeStoredColours(values, defaults.customColours, defaults.colourPaletteIndex);

  QPointer<TfrmColorsCls> window = Open(18, QColor(0, 0, 0));
  // This Next click is what makes the reopened window show the second palette at swatch 1.
  QTest::mouseClick(window->findChild<QWidget*>("cmdNextPalette"), Qt::LeftButton);
  Press(Button(window, "cmdCustom"));
  TypeInto(Edit(window, "edtRed"), "17");
  TypeInto(Edit(window, "edtGreen"), "34");
  TypeInto(Edit(window, "edtBlue"), "200");
  // Add writes (17, 34, 200) into slot 0, which is swatch 36, and OK commits it to values.
  Press(Button(window, "cmdAdd"));
  Press(Button(window, "cmdOK"));
  EXPECT_TRUE(Gone(window));

  editor::EditorSettings settings = defaults;
  settings.customColours = editor::StoredCustomColoursOf(values);
  settings.colourPaletteIndex = values.colourPaletteIndex;
  ASSERT_TRUE(editor::SaveSettings(file, settings));
  // Loading must give back what was saved. With red 17 in the low byte, slot 0 reads 17 + 8704 +
  // 13107200 = 13115921.
  const editor::EditorSettings read = editor::LoadSettings(file, defaults).settings;
  // The file keeps red in the low byte.
  EXPECT_EQ(read.customColours[0], 17 + 34 * 256 + 200 * 65536);

  // A fresh ColourValues, filled only from what the file held, stands for the next start of the
  // editor.
  editor::ColourValues restarted;
  editor::TakeStoredColours(restarted, read.customColours, read.colourPaletteIndex);
  values = restarted;
  delivered.clear();
  window = Open(18, QColor(0, 0, 0));
  EXPECT_EQ(window->SwatchColour(36), qRgb(17, 34, 200));
  // Slot 1 keeps the default's 212 grey. A click on swatch 36 in the small window delivers the
  // saved colour at once.
  EXPECT_EQ(window->SwatchColour(37), qRgb(212, 212, 212));
  EXPECT_EQ(window->SwatchColour(1), qRgb(153, 102, 0));  // the second palette
  ClickSwatch(window, 36);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].colour, qRgb(17, 34, 200));
}

}  // namespace
}  // namespace corvale::testing
