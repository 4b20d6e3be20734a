/*
 * Drives the object properties dialog through its child widgets, found by object name, on a
 * DialogBench menu, presets folder and scripted prompter. The dialog's page, size edits, scroll
 * bars and image loading are covered. So are text formatting and rendering, the shape tools and
 * preview, and the preset strip with its list files. Results come from Run, with WhenModal
 * clicking OK or Cancel once the dialog is modal. The bench's session is shared, so settings
 * changed in one dialog, such as the aspect lock or preset range, are seen by the bench and by
 * later dialogs.
 */
#include "editor/dialogs/objectprops/tform2.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <fstream>

#include "core/foundation/imageblock.h"
#include "core/graphics/scaling.h"
#include "core/graphics/shaperender.h"
#include "editor/dialogs/colours/colourvalues.h"
#include "editor/dialogs/objectprops/objectprops_fixture.h"
#include "editor/dialogs/objectprops/tform5.h"
#include "pictures/pictures.h"
#include "richtext/renderpng.h"

namespace corvale::editor {
namespace {

using core::ImageState;
using core::ObjectKind;
using testing::DialogBench;
using testing::NewPlaced;

// The child edit with that object name; null if no such child exists.
QLineEdit* Edit(TForm2& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }

// Keys arrive one at a time, so each partial text (3, 30, 300) passes through the edit's
// validation and handlers.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The whole text at once, as a paste puts it in.
void Paste(QLineEdit* edit, const QString& text) {
  // One insert gives the handlers only the final text, so 900 is judged as 900 and not as 9 then
  // 90.
  edit->selectAll();
  edit->insert(text);
}

// Bars come in pairs, horizontal then vertical, so the joined string reads width, height three
// times over.
QStringList BarValues(TForm2& dialog) {
  QStringList values;
  for (const char* name :
       {"HScrollBar1", "VScrollBar1", "HScrollBar2", "VScrollBar2", "HScrollBar3", "VScrollBar3"}) {
    values << QString::number(dialog.findChild<QScrollBar*>(name)->value());
  }
  return values;
}

// Every kind opens on its own caption and page; left and top show the 16 and 8 that NewPlaced sets
// and cannot be edited.
TEST(ObjectPropsTest, CaptionAndPageFollowTheKind) {
  DialogBench bench;
  const struct {
    ObjectKind kind;
    const char* caption;
    const char* page;
  } cases[] = {{ObjectKind::PlacedImage, "Image Properties...", "ImagePage"},
               {ObjectKind::PlacedText, "Text Properties...", "TextPage"},
               {ObjectKind::PlacedShape, "Shape Properties...", "ShapePage"}};
  for (const auto& c : cases) {
    auto dialog = bench.Open(NewPlaced(c.kind));
    EXPECT_EQ(dialog->windowTitle(), c.caption);
    dialog->show();
    EXPECT_TRUE(dialog->findChild<QWidget*>(c.page)->isVisible()) << c.caption;
    EXPECT_EQ(Edit(*dialog, "txtLeft")->text(), "16");
    EXPECT_EQ(Edit(*dialog, "txtTop")->text(), "8");
    EXPECT_TRUE(Edit(*dialog, "txtLeft")->isReadOnly());
  }
}

// NewPlaced makes the shape 250 x 100, which all six bars start on.
TEST(ObjectPropsTest, SizeEditsAndTheSixBarsKeepInStepAndBadTextGoesBack) {
  DialogBench bench;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  dialog->show();
  EXPECT_EQ(BarValues(*dialog).join(' '), "250 100 250 100 250 100");
  // Each width change moves every horizontal bar and restarts the shape redraw countdown at
  // kShapeRedrawTicks.
  Type(Edit(*dialog, "txtWidth"), "300");
  EXPECT_EQ(dialog->WorkingRecord().width, 300);
  EXPECT_EQ(BarValues(*dialog).join(' '), "300 100 300 100 300 100");
  EXPECT_EQ(dialog->ShapeCountdown(), kShapeRedrawTicks);
  // The link also runs backwards: a vertical bar sets the height edit and the record.
  dialog->findChild<QScrollBar*>("VScrollBar2")->setValue(140);
  EXPECT_EQ(Edit(*dialog, "txtHeight")->text(), "140");
  EXPECT_EQ(dialog->WorkingRecord().height, 140);
  // Beyond the bars' range the edits still take the value; the bars stop at their end.
  Paste(Edit(*dialog, "txtWidth"), "900");
  EXPECT_EQ(dialog->WorkingRecord().width, 900);
  EXPECT_EQ(dialog->findChild<QScrollBar*>("HScrollBar1")->value(), kSizeBarMax);

  // Each refused text puts the last good value, 140, back in the edit and leaves the record alone.
  // The cases are letters, zero, a negative, trailing letters and a number too large.
  const struct { const char* typed; } refused[] = {{"abc"}, {"0"}, {"-4"}, {"12x"}, {"100000"}};
  for (const auto& c : refused) {
    Paste(Edit(*dialog, "txtHeight"), c.typed);
    EXPECT_EQ(Edit(*dialog, "txtHeight")->text(), "140") << c.typed;
    EXPECT_EQ(dialog->WorkingRecord().height, 140) << c.typed;
  }
  // Emptying the edit to type a new number is not refused.
  Edit(*dialog, "txtHeight")->clear();
  EXPECT_EQ(dialog->WorkingRecord().height, 140);
  QTest::keyClicks(Edit(*dialog, "txtHeight"), "60");
  EXPECT_EQ(dialog->WorkingRecord().height, 60);
}

// A 400 x 200 picture locks the sides to 2:1, so width 100 gives height 50 and height 50 gives
// width 100.
TEST(ObjectPropsImageTest, AspectLockFollowsThePicture) {
  DialogBench bench;
  const auto file = bench.Picture("wide.png", 400, 200, "PNG");
  {
    auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
    dialog->show();
    ASSERT_TRUE(dialog->LoadImageFile(QString::fromStdString(file.string())));
    EXPECT_EQ(Edit(*dialog, "txtWidth")->text(), "400");
    Type(Edit(*dialog, "txtWidth"), "100");
    EXPECT_EQ(Edit(*dialog, "txtHeight")->text(), "50");
    EXPECT_EQ(dialog->WorkingRecord().height, 50);
  }
  {
    // This dialog is never shown, so the aspect lock works on a hidden dialog too.
    auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
    ASSERT_TRUE(dialog->LoadImageFile(QString::fromStdString(file.string())));
    Type(Edit(*dialog, "txtHeight"), "50");
    EXPECT_EQ(Edit(*dialog, "txtWidth")->text(), "100");
    // Halves go to the even side: 101 / 2 = 50.5 gives 50, 103 / 2 = 51.5 gives 52.
    Type(Edit(*dialog, "txtWidth"), "101");
    EXPECT_EQ(dialog->WorkingRecord().height, 50);
    Type(Edit(*dialog, "txtWidth"), "103");
    EXPECT_EQ(dialog->WorkingRecord().height, 52);
    // Without the lock the sides move alone; the setting outlives the dialog.
    dialog->findChild<QPushButton*>("chkLockAspect")->click();
    EXPECT_FALSE(bench.session.lockAspectRatio);
    Type(Edit(*dialog, "txtWidth"), "300");
    EXPECT_EQ(dialog->WorkingRecord().height, 52);
    // Turning the lock back on recomputes the height from the width: 300 at 2:1 gives 150.
    dialog->findChild<QPushButton*>("chkLockAspect")->click();  // on again: keeps the width
    EXPECT_EQ(dialog->WorkingRecord().height, 150);
  }
}

// A 1000 x 500 picture is brought down to 800 x 400, keeping its 2:1 ratio. Frame 1 starts as a
// copy of frame 0, the size edits show the new size, and the browse label keeps its text.
TEST(ObjectPropsImageTest, LargePicturesAreResampledOnLoading) {
  DialogBench bench;
  const auto file = bench.Picture("large.jpg", 1000, 500, "JPEG");
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
  ASSERT_TRUE(dialog->LoadImageFile(QString::fromStdString(file.string())));
  const core::Bitmap* frame0 = dialog->WorkingRecord().frames.Get(ImageState::Up, 0);
  ASSERT_NE(frame0, nullptr);
  EXPECT_EQ(frame0->width, 800);
  EXPECT_EQ(frame0->height, 400);
  EXPECT_EQ(*dialog->WorkingRecord().frames.Get(ImageState::Up, 1), *frame0);
  EXPECT_EQ(Edit(*dialog, "txtWidth")->text(), "800");
  EXPECT_EQ(Edit(*dialog, "txtHeight")->text(), "400");
  EXPECT_EQ(dialog->findChild<QLabel*>("lblClickBrowse")->text(), kClickBrowse);
}

// BMP, PNG and JPEG files are made by Qt; each must load and report its 30-pixel width.
TEST(ObjectPropsImageTest, EachReadableFormatLoadsAndBadFilesChangeNothing) {
  DialogBench bench;
  for (const char* format : {"BMP", "PNG", "JPEG"}) {
    const auto file = bench.Picture((std::string("p.") + format).c_str(), 30, 20, format);
    auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
    EXPECT_TRUE(dialog->LoadImageFile(QString::fromStdString(file.string()))) << format;
    EXPECT_EQ(dialog->WorkingRecord().width, 30) << format;
  }
  {
    // Qt writes no GIF: a 2 x 1 one, byte by byte (white, then black).
    const unsigned char gif[] = {'G', 'I',  'F',  '8',  '9', 'a', 2, 0,    1,    0, 0x80, 0,
                                 0,   0xFF, 0xFF, 0xFF, 0,   0,   0, ',',  0,    0, 0,    0,
                                 2,   0,    1,    0,    0,   2,   2, 0x44, 0x0A, 0, ';'};
    const auto file = bench.folder.path() / "p.gif";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
    EXPECT_TRUE(dialog->LoadImageFile(QString::fromStdString(file.string())));
    EXPECT_EQ(dialog->WorkingRecord().width, 2);
  }
  // One file is a PNG signature followed by junk, and the other is plain words under a .bmp name.
  const auto damaged = bench.folder.path() / "damaged.png";
  std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
  const auto text = bench.folder.path() / "notes.bmp";
  std::ofstream(text, std::ios::binary) << "just some words";
  const struct {
    std::filesystem::path file;
    const char* says;
  } cases[] = {{bench.folder.path() / "gone.png", "The image \"gone.png\" could no be found."},
               {damaged, "could not be read"},
               {text, "is not a picture that can be read"}};
  // Every failed load shows one message naming the trouble. It leaves the NewPlaced width of 300,
  // no frame 0 and the browse label as they were.
  for (const auto& c : cases) {
    // Clearing the prompter lets each case count only its own message.
    bench.prompter.shown.clear();
    auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
    EXPECT_FALSE(dialog->LoadImageFile(QString::fromStdString(c.file.string())));
    ASSERT_EQ(bench.prompter.shown.size(), 1u) << c.says;
    EXPECT_NE(bench.prompter.shown[0].text.find(c.says), std::string::npos)
        << bench.prompter.shown[0].text;
    EXPECT_EQ(dialog->WorkingRecord().width, 300);
    EXPECT_FALSE(dialog->WorkingRecord().frames.HasFrame(ImageState::Up, 0));
    EXPECT_EQ(dialog->findChild<QLabel*>("lblClickBrowse")->text(), kClickBrowse);
  }
}

// The test runs twice, once per setting of session.highQualityScaling. On OK, frame 0 keeps the
// 160-pixel source and frame 1 is scaled to the edited size.
TEST(ObjectPropsImageTest, OkScalesFrameZeroIntoFrameOneWithTheChosenRoutine) {
  for (const bool highQuality : {true, false}) {
    DialogBench bench;
    bench.session.highQualityScaling = highQuality;
    const auto file = bench.Picture("photo.png", 160, 120, "PNG");
    auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
    ASSERT_TRUE(dialog->LoadImageFile(QString::fromStdString(file.string())));
    Type(Edit(*dialog, "txtWidth"), "70");
    // 120 / 160 x 70 = 52.5, and the half goes to the even side, 52.
    EXPECT_EQ(dialog->WorkingRecord().height, 52);  // 120 / 160 x 70 = 52.5, to even
    testing::WhenModal<TForm2>([](TForm2& d) { d.findChild<QPushButton*>("cmdOK")->click(); });
    const auto result = dialog->Run();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(dialog->Cancelled());
    const core::Bitmap* source = result->frames.Get(ImageState::Up, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->width, 160);
    // The expected frame is made with the same Scaler call the setting chooses, so the comparison
    // is exact.
    core::Scaler scaler;
    core::Bitmap expected;
    if (highQuality) {
      scaler.ScaleSmooth(*source, expected, 70, true, 52);
    } else {
      scaler.ScaleFast(*source, expected, 70, true, 52);
    }
    EXPECT_EQ(*result->frames.Get(ImageState::Up, 1), expected) << highQuality;
    EXPECT_EQ(result->width, 70);
    EXPECT_EQ(result->height, 52);
  }
}

// Before any picture is loaded, Original Size leaves the size at 300. After loading, the browse
// label hides.
TEST(ObjectPropsImageTest, PreviewOriginalSizeAndCancel) {
  DialogBench bench;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedImage));
  dialog->show();
  EXPECT_TRUE(dialog->findChild<QLabel*>("lblClickBrowse")->isVisible());
  dialog->cmdOriginalSize_Click();  // no picture: a beep, nothing else
  EXPECT_EQ(dialog->WorkingRecord().width, 300);
  const auto file = bench.Picture("p.png", 40, 20, "PNG");
  ASSERT_TRUE(dialog->LoadImageFile(QString::fromStdString(file.string())));
  EXPECT_FALSE(dialog->findChild<QLabel*>("lblClickBrowse")->isVisible());
  // The lock is turned off through the session while the dialog is open, so typing 80 leaves the
  // height at 20.
  bench.session.lockAspectRatio = false;
  Type(Edit(*dialog, "txtWidth"), "80");
  // Preview scales frame 1 to the edited size, and the preview label takes that size, 80 x 20.
  dialog->findChild<QPushButton*>("cmdPreview")->click();
  EXPECT_EQ(dialog->WorkingRecord().frames.Get(ImageState::Up, 1)->width, 80);
  EXPECT_EQ(dialog->findChild<QLabel*>("imgPreview")->size(), QSize(80, 20));
  // Original Size goes back to the picture's own 40 pixels in both the edit and the record.
  dialog->findChild<QPushButton*>("cmdOriginalSize")->click();
  EXPECT_EQ(Edit(*dialog, "txtWidth")->text(), "40");
  EXPECT_EQ(dialog->WorkingRecord().width, 40);
  // Cancel makes Run return no object and sets Cancelled.
  testing::WhenModal<TForm2>([](TForm2& d) { d.findChild<QPushButton*>("cmdCancel")->click(); });
  EXPECT_FALSE(dialog->Run().has_value());
  EXPECT_TRUE(dialog->Cancelled());
}

// A new text opens on the template text, over the average colour of the menu background in the
// object's area. That colour is unpacked red from the low byte.
TEST(ObjectPropsTextTest, OpensOnTheTemplateOverTheBackdropsAverage) {
  DialogBench bench;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedText));
  auto* edit = dialog->findChild<QTextEdit*>("RichEdit1");
  EXPECT_EQ(edit->toPlainText().trimmed(), "Type Here...");
  const std::uint32_t average = core::AverageColor(*bench.menu.Background(), 16, 8, 100, 250);
  EXPECT_EQ(dialog->TextBackground(),
            QColor(average & 0xFF, (average >> 8) & 0xFF, (average >> 16) & 0xFF));
  // The edit is drawn over that colour, at the object's 250 x 100 size, with size 10 chosen in the
  // size box.
  EXPECT_EQ(edit->palette().color(QPalette::Base), dialog->TextBackground());
  EXPECT_EQ(edit->size(), QSize(250, 100));
  EXPECT_EQ(dialog->findChild<QComboBox*>("cboSize")->currentText(), "10");
  // Right-click picks the backdrop by hand; it is for the preview only.
  dialog->ApplyPickedColour(kObjectTextBackground, QColor(9, 8, 7));
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(9, 8, 7));
  EXPECT_FALSE(dialog->AutomaticTextBackground());
}

// Bold with no selection applies to the whole text without selecting it: position 8, inside
// "there", turns bold.
TEST(ObjectPropsTextTest, FormattingWithoutSelectionTakesTheWholeTextAndOkRendersIt) {
  DialogBench bench;
  core::TZVButton object = NewPlaced(ObjectKind::PlacedText);
  object.accessoryText = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello there\\par}";
  auto dialog = bench.Open(object);
  dialog->show();
  auto* edit = dialog->findChild<QTextEdit*>("RichEdit1");
  dialog->findChild<QToolButton*>("cmdBold")->click();
  QTextCursor probe(edit->document());
  probe.setPosition(8);
  EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
  EXPECT_FALSE(edit->textCursor().hasSelection());
  // A selection takes the colour alone.
  QTextCursor selection(edit->document());
  selection.setPosition(0);
  selection.setPosition(5, QTextCursor::KeepAnchor);
  edit->setTextCursor(selection);
  // The bold button follows the selection, which is bold from the whole-text step.
  EXPECT_TRUE(dialog->findChild<QToolButton*>("cmdBold")->isChecked());
  dialog->ApplyPickedColour(kObjectTextColour, QColor(200, 10, 20));
  probe.setPosition(3);
  EXPECT_EQ(probe.charFormat().foreground().color(), QColor(200, 10, 20));
  probe.setPosition(9);
  EXPECT_NE(probe.charFormat().foreground().color(), QColor(200, 10, 20));
  // The shortcut is only delivered to the active window, and it may take effect through the event
  // loop, hence the wait. Italic then covers only the selection.
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);  // the tool bar's shortcut
  probe.setPosition(3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return probe.charFormat().fontItalic(); }, 2000));
  probe.setPosition(9);
  EXPECT_FALSE(probe.charFormat().fontItalic());
  dialog->findChild<QToolButton*>("cmdCenter")->click();
  EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // The help button calls the environment's openHelp with the topic, which the bench records.
  dialog->findChild<QToolButton*>("cmdTextHelp")->click();
  EXPECT_EQ(bench.helpOpened, "shapesetc");

  // Width 180 before OK shows the rendered picture follows the object's size, not the edit's.
  Type(Edit(*dialog, "txtWidth"), "180");
  testing::WhenModal<TForm2>([](TForm2& d) { d.findChild<QPushButton*>("cmdOK")->click(); });
  const auto result = dialog->Run();
  ASSERT_TRUE(result.has_value());
  // The RTF kept on OK holds bold, centring and the picked colour in its colour table.
  EXPECT_NE(result->accessoryText.find("\\b"), std::string::npos) << result->accessoryText;
  EXPECT_NE(result->accessoryText.find("\\qc"), std::string::npos) << result->accessoryText;
  EXPECT_NE(result->accessoryText.find("\\red200\\green10\\blue20"), std::string::npos);
  // Drawn like the canvas draws it: the menu's backdrop and shadow depth, at the object's size.
  EXPECT_EQ(result->objectImage,
            richtext::RenderRichTextPng(result->accessoryText, 180,
                                        bench.menu.accessoryBackColour.Colour(), 2, 100));
  EXPECT_EQ(result->objectImage.width, 180);
}

// Pictures as a pixmap holds them (premultiplied), to compare what is shown with the renderer.
QImage Shown(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Takes the object by value, draws its shape into the copy's objectImage and decodes that PNG.
QImage RenderedShape(core::TZVButton object) {
  core::RenderShape(object);
  return Shown(pictures::PngImage(object.objectImage));
}

// Combo index plus one is the shape type, so NewPlaced's type 3 opens on index 2.
TEST(ObjectPropsShapeTest, ToolsFollowTheShapeAndFillAndThePreviewIsTheRenderersPicture) {
  DialogBench bench;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  dialog->show();
  auto* shapes = dialog->findChild<QComboBox*>("cboShape");
  EXPECT_EQ(shapes->itemText(0), "Horizonal Line");
  EXPECT_EQ(shapes->currentIndex(), 2);
  const struct {
    int shape;
    int fill;
    bool rounding, fillColour, gradient;
  } cases[] = {{0, 2, false, false, false}, {1, 1, false, false, false}, {2, 2, true, true, true},
               {3, 1, false, true, false},  {4, 0, false, true, false},  {5, 2, false, true, true}};
  for (const auto& c : cases) {
    dialog->cboShape_Change(c.shape);
    dialog->FillStyle_Click(c.fill);
    EXPECT_EQ(dialog->findChild<QToolButton*>("cmdCornerRounding")->isEnabled(), c.rounding);
    EXPECT_EQ(dialog->findChild<QToolButton*>("cmdFillColor")->isEnabled(), c.fillColour);
    EXPECT_EQ(dialog->findChild<QToolButton*>("optSolid")->isEnabled(), c.fillColour);
    EXPECT_EQ(dialog->findChild<QToolButton*>("cmdGradientColor")->isEnabled(), c.gradient)
        << c.shape;
    // After every change the preview must be the very picture RenderShape draws from the working
    // record.
    EXPECT_EQ(Shown(dialog->ShapePreview()), RenderedShape(dialog->WorkingRecord())) << c.shape;
  }
  dialog->cboShape_Change(2);
  dialog->cboThickness_Change(4);
  dialog->ApplyPickedColour(kShapeLineColour, QColor(1, 2, 3));
  dialog->ApplyPickedColour(kShapeFillColour, QColor(4, 5, 6));
  dialog->ApplyPickedColour(kShapeGradientColour, QColor(7, 8, 9));
  // Picked colours are packed red in the low byte, so QColor(1, 2, 3) becomes 0x030201. Rounding
  // 20 is still the NewPlaced value.
  const core::ShapeParams expected{3, 4, 0x030201, 2, 0x060504, 0x090807, 20};
  EXPECT_EQ(dialog->WorkingRecord().shapeParams, expected);
  EXPECT_EQ(Shown(dialog->ShapePreview()), RenderedShape(dialog->WorkingRecord()));
  // A new size redraws after the countdown, not on every keystroke.
  Type(Edit(*dialog, "txtWidth"), "120");
  EXPECT_NE(dialog->ShapePreview().width(), 120);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->ShapePreview().width() == 120; }, 3000));
  EXPECT_EQ(dialog->ShapeCountdown(), -1);
  testing::WhenModal<TForm2>([](TForm2& d) { d.findChild<QPushButton*>("cmdOK")->click(); });
  const auto result = dialog->Run();
  ASSERT_TRUE(result.has_value());
  // Rendering a copy of the result again must give the same image OK stored.
  core::TZVButton again = *result;
  core::RenderShape(again);
  EXPECT_EQ(result->objectImage, again.objectImage);
  EXPECT_EQ(result->objectImage.width, 120);
}

// Range 1 opens with its eleven built-ins on a strip 54 pixels high.
TEST(ObjectPropsPresetTest, ChoosingAPresetTakesItsValuesAndSize) {
  DialogBench bench;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  dialog->show();
  EXPECT_TRUE(dialog->findChild<QScrollArea*>("PresetStrip")->isVisible());
  EXPECT_EQ(dialog->findChild<QScrollArea*>("PresetStrip")->height(), 54);
  EXPECT_EQ(dialog->Presets(), BuiltInPresets(1));
  for (int i = 1; i <= kMaxPresets; ++i) {
    auto* thumbnail = dialog->findChild<QLabel*>(QString::asprintf("PresetImg%.3d", i));
    ASSERT_NE(thumbnail, nullptr);
    // Thumbnails are 42 pixels square, 48 apart, starting at x 6: number 1 sits at 6 and number 2
    // at 54.
    EXPECT_EQ(thumbnail->geometry(), QRect(i * 48 - 42, 4, 42, 42));
    EXPECT_EQ(thumbnail->isVisible(), i <= 11) << i;
  }
  auto* sixth = dialog->findChild<QLabel*>("PresetImg006");
  // Selection is 1-based, so thumbnail 6 brings in BuiltInPresets(1)[5], with its size and its
  // shape index 3.
  QTest::mouseClick(sixth, Qt::LeftButton);
  EXPECT_EQ(dialog->SelectedPreset(), 6);
  const ShapePreset& preset = BuiltInPresets(1)[5];
  EXPECT_EQ(dialog->WorkingRecord().shapeParams, preset.shape);
  EXPECT_EQ(Edit(*dialog, "txtWidth")->text(), "250");
  EXPECT_EQ(dialog->findChild<QComboBox*>("cboShape")->currentIndex(), 3);
  EXPECT_EQ(Shown(dialog->ShapePreview()), RenderedShape(dialog->WorkingRecord()));
  EXPECT_TRUE(dialog->findChild<QFrame*>("PresetHighlight")->isVisible());
  // The highlight frame surrounds the chosen thumbnail with a 2-pixel margin.
  EXPECT_EQ(dialog->findChild<QFrame*>("PresetHighlight")->geometry(),
            sixth->geometry().adjusted(-2, -2, 2, 2));

  // The user range starts empty: no strip.
  auto* ranges = dialog->findChild<QComboBox*>("cboRange");
  // Index 2 of the range box is stored as range 3, the user range. It starts with no presets, so
  // the strip hides.
  dialog->cboRange_Change(2);
  ranges->setCurrentIndex(2);
  EXPECT_FALSE(dialog->findChild<QScrollArea*>("PresetStrip")->isVisible());
  EXPECT_EQ(bench.session.presetRange, 3);
}

// The saved preset has rounding 60. Its thumbnail is drawn at kThumbnailSide with
// kThumbnailRounding instead, but choosing it keeps the full 60.
TEST(ObjectPropsPresetTest, ThumbnailsCapTheRoundingWhileChoosingKeepsIt) {
  DialogBench bench;
  ShapePreset wide = BuiltInPresets(1)[0];
  wide.shape.cornerRounding = 60;
  std::string error;
  ASSERT_TRUE(SavePresetList(PresetListPath(bench.Presets(), 1), {wide}, &error));
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  core::TZVButton thumb;
  thumb.width = thumb.height = kThumbnailSide;
  thumb.shapeParams = wide.shape;
  thumb.shapeParams.cornerRounding = kThumbnailRounding;
  const QImage shown = dialog->findChild<QLabel*>("PresetImg001")->pixmap().toImage();
  EXPECT_EQ(Shown(shown), RenderedShape(thumb));
  dialog->PresetImg_Click(1);
  EXPECT_EQ(dialog->WorkingRecord().shapeParams.cornerRounding, 60);
}

// The user range starts empty; adding writes the file at once and selects the new preset, number
// 1.
TEST(ObjectPropsPresetTest, AddingAndDeletingSaveTheRangeAndAHundredIsTheLimit) {
  DialogBench bench;
  bench.session.presetRange = 3;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  dialog->show();
  EXPECT_TRUE(dialog->Presets().empty());
  dialog->findChild<QToolButton*>("cmdAddPreset")->click();
  ASSERT_EQ(dialog->Presets().size(), 1u);
  EXPECT_EQ(dialog->SelectedPreset(), 1);
  EXPECT_TRUE(dialog->findChild<QScrollArea*>("PresetStrip")->isVisible());
  const auto file = PresetListPath(bench.Presets(), 3);
  EXPECT_EQ(ReadPresetList(file).presets, dialog->Presets());

  // The thickness changes between adds, so the stored presets differ from one another.
  for (int i = 2; i <= kMaxPresets; ++i) {
    dialog->cboThickness_Change(i % 10);
    dialog->cmdAddPreset_Click();
  }
  ASSERT_EQ(dialog->Presets().size(), 100u);
  EXPECT_TRUE(bench.prompter.shown.empty());
  // A hundred thumbnails are wider than the strip: it makes room for its scroll bar.
  EXPECT_EQ(dialog->findChild<QScrollArea*>("PresetStrip")->height(), 70);
  const auto before = testing::FileBytes(file);
  // A 101st add is refused with a warning, and neither the list nor the file changes.
  dialog->cmdAddPreset_Click();
  ASSERT_EQ(bench.prompter.shown.size(), 1u);
  EXPECT_EQ(bench.prompter.shown[0].text, kTooManyPresets);
  EXPECT_EQ(bench.prompter.shown[0].kind, core::MessageKind::Warning);
  EXPECT_EQ(dialog->Presets().size(), 100u);
  EXPECT_EQ(testing::FileBytes(file), before);

  // Deleting the last moves the selection to the new last; below two, to none.
  dialog->PresetImg_Enter(100);
  dialog->cmdDeletePreset_Click();
  EXPECT_EQ(dialog->Presets().size(), 99u);
  EXPECT_EQ(dialog->SelectedPreset(), 99);
  EXPECT_EQ(ReadPresetList(file).presets.size(), 99u);
  while (dialog->Presets().size() > 2) dialog->cmdDeletePreset_Click();
  // Once the count falls from two to one, the selection goes to 0, meaning none is selected.
  dialog->PresetImg_Enter(1);
  dialog->cmdDeletePreset_Click();
  EXPECT_EQ(dialog->Presets().size(), 1u);
  EXPECT_EQ(dialog->SelectedPreset(), 0);
}

TEST(ObjectPropsPresetTest, ADamagedListIsReadAsFarAsItGoesAndKeptWhenSaved) {
  DialogBench bench;
  const auto file = PresetListPath(bench.Presets(), 3);
  std::filesystem::create_directories(bench.Presets());
  const std::string original = std::string(kPresetListHeader) + "\r\n" +
                               "250100312012085085085255255255232232232255255\r\n" + "12345\r\n" +
                               "\xE9\xE8 not a preset\r\n" +
                               "100050512012000000000255255255255255255255255\r\n";
  std::ofstream(file, std::ios::binary) << original;
  bench.session.presetRange = 3;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  ASSERT_EQ(dialog->Presets().size(), 2u);
  ASSERT_EQ(bench.prompter.shown.size(), 1u);
  EXPECT_NE(bench.prompter.shown[0].text.find("skipped: 3, 4."), std::string::npos)
      << bench.prompter.shown[0].text;
  // The first save over a damaged file keeps the original bytes in a .bak file. It then writes a
  // clean list of three presets, so no second report appears.
  dialog->cmdAddPreset_Click();
  const auto backup = testing::FileBytes(file.string() + ".bak");
  EXPECT_EQ(std::string(backup.begin(), backup.end()), original);
  const PresetListRead saved = ReadPresetList(file);
  EXPECT_FALSE(saved.Damaged());
  EXPECT_EQ(saved.presets.size(), 3u);
  EXPECT_EQ(bench.prompter.shown.size(), 1u);  // the saved file reads clean
}

// With pss a plain file, Add shows one message that the presets were not saved, but the dialog
// keeps the new preset in its list.
TEST(ObjectPropsPresetTest, AnUnsavableRangeSaysSoAndKeepsThePresetInTheDialog) {
  DialogBench bench;
  std::ofstream(bench.folder.path() / "pss", std::ios::binary) << "a file, not a folder";
  bench.session.presetRange = 3;
  auto dialog = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  dialog->cmdAddPreset_Click();
  ASSERT_EQ(bench.prompter.shown.size(), 1u);
  EXPECT_NE(bench.prompter.shown[0].text.find("The presets were not saved."), std::string::npos);
  EXPECT_EQ(dialog->Presets().size(), 1u);
}

}  // namespace
}  // namespace corvale::editor
