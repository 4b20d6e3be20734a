// Texts edited where they appear: the in-place editor over a placed text and the accessory
// editing box on the real main window, the formatting tool bar's changes and colours, the clock
// labels, the font popularity table and the menu's texts rendered again on both cores.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <future>

#include "core/graphics/scaling.h"
#include "editor/canvas/shownpicture.h"
#include "editor/dialogs/objectprops/tform2.h"
#include "editor/editing/canvaseditor.h"
#include "editor/editing/fontpopularity.h"
#include "editor/editing/menutexts.h"
#include "editor/editing/textformat.h"
#include "editor/workspace/workspace_fixture.h"
#include "richtext/menurerender.h"
#include "richtext/renderpng.h"
#include "richtext/richedit.h"
#include "support/modal_dialogs.h"

namespace corvale::testing {
namespace {

using core::ObjectKind;
using editor::TextChange;

// A one-paragraph RTF text, "Hello world" in Arial. \fs24 is in half-points, so the size is 12 pt.
// The tests compare the restored text against this string after undo.
constexpr const char* kHello = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello world\\par}";

// A 320 x 200 noisy background; 1 a graphical button, 2 a placed text 250 x 60, 3 a placed
// image, 4 a text button, 5 a Windows button; the accessory area at (10, 40) 120 x 50.
core::TZVMenu TextMenu() {
  // Object 0 is the background, and its Up frame gets the noisy 320 x 200 picture.
  core::TZVMenu menu = menus::MakeMenu();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, menus::NoisyPicture(320, 200, 77));
  menu.accessoryArea = {10, 40, 120, 50};
  // The shadow and see-through values both start at 0. A shadow colour pick later raises the depth
  // to 1, and a see-through pick sets the colour to 10.
  menu.accessoryShadow = 0;
  menu.transparentColour = 0;
  // Both clock labels start shown, so that Show Time and Show Date can hide them.
  menu.showTime = 1;
  menu.showDate = 1;
  menu.timeLabelPos = {200, 170};
  menu.dateLabelPos = {260, 170};
  // The count is set before Object(n) is used, so that objects 1 to 5 exist.
  menu.SetObjectCount(5);
  const ObjectKind kinds[] = {ObjectKind::GraphicalButton, ObjectKind::PlacedText,
                              ObjectKind::PlacedImage, ObjectKind::TextButton,
                              ObjectKind::WindowsButton};
  // kinds starts at index 0 while objects are numbered from 1, hence kinds[n - 1].
  for (int n = 1; n <= 5; ++n) menu.Object(n) = menus::MakeObject(kinds[n - 1], n);
  // Only object 2 gets a fixed place and size. Its 250 x 60 is the size its rendered picture is
  // checked against.
  core::TZVButton& text = menu.Object(2);
  text.left = 40;
  text.top = 100;
  text.width = 250;
  text.height = 60;
  text.accessoryText = kHello;
  return menu;
}

// The fixture opens one menu on a shown main window and reaches the current slot's canvas and text
// editor.
class InPlaceTextTest : public WorkspaceTest {
 protected:
  editor::DocumentSlot& Open(const core::TZVMenu& menu = TextMenu()) {
    // The menu goes through a saved file and OpenMenuFile, so each test works on what the window
    // read back, not on the object passed in.
    PutFileBytes(work.path() / "text.mnu", menus::SaveMenuBytes(menu));
    StartWindow();
    // The window is shown so that isVisible and focus checks on its widgets mean something.
    window->show();
    EXPECT_TRUE(window->OpenMenuFile("text.mnu", work.Folder()));
    return Current();
  }
  editor::DocumentSlot& Current() { return *window->documents().Slot(window->currentSlot()); }
  editor::MenuCanvas& Canvas() { return *window->CanvasOf(window->currentSlot()); }
  editor::CanvasEditor& Editing() { return window->Editing(); }
  QTextEdit* Editor() { return Editing().RichAccEdit(); }
  // Each click lands at (5, 5) inside the control.
  void RightClick(QWidget* control, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(control, Qt::RightButton, modifiers, QPoint(5, 5));
  }
  // Shown control 2 is the placed text, and a plain right click on it starts the in-place edit.
  void StartOnText() { RightClick(Canvas().ShownControl(2)); }
  // Types at the end of the editor's text.
  void TypeAtEnd(const QString& text) {
    // Moving the cursor to the end first makes typing append: "Hello world" becomes "Hello world
    // again".
    QTextCursor cursor = Editor()->textCursor();
    cursor.movePosition(QTextCursor::End);
    Editor()->setTextCursor(cursor);
    QTest::keyClicks(Editor(), text);
  }
  void SelectWord(const QString& word) {
    const QString plain = Editor()->toPlainText();
    // indexOf gives -1 when the word is absent, and the ASSERT then ends the helper.
    const int at = static_cast<int>(plain.indexOf(word));
    ASSERT_GE(at, 0) << word.toStdString();
    QTextCursor cursor = Editor()->textCursor();
    cursor.setPosition(at);
    // KeepAnchor stretches the selection from at to at + size, so exactly the word is selected.
    cursor.setPosition(at + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
    Editor()->setTextCursor(cursor);
  }
  void ClickTool(const char* name) {
    auto* button = window->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
};

// With a shadow depth of 3 the editor sits at (40 + 1, 100 + 1), sized 250 - 3 by 60 - 3, which
// gives 41, 101, 247, 57. Its Base colour is the background's average under the text.
TEST_F(InPlaceTextTest, EditorLiesOverThePlacedTextInTheBackgroundsAverageColour) {
  core::TZVMenu menu = TextMenu();
  menu.accessoryShadow = 3;
  editor::DocumentSlot& slot = Open(menu);
  StartOnText();
  ASSERT_TRUE(Editing().TextEditing());
  EXPECT_EQ(Editing().EditedText(), 2);
  EXPECT_EQ(slot.selectedObject, 2);
  QTextEdit* edit = Editor();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->parentWidget(), Canvas().Canvas());
  // left + 1, top + 1, width - depth, height - depth.
  EXPECT_EQ(Canvas().ModelBounds(edit), QRect(41, 101, 247, 57));
  // AverageColor returns a packed value with red in the low byte, then green, then blue. The
  // QColor below is built from those bytes.
  const std::uint32_t average = core::AverageColor(*slot.menu.Background(), 40, 100, 60, 250);
  EXPECT_EQ(edit->palette().color(QPalette::Base),
            QColor(average & 0xFF, (average >> 8) & 0xFF, (average >> 16) & 0xFF));
  EXPECT_EQ(edit->toPlainText(), "Hello world");
  EXPECT_EQ(window->focusWidget(), edit);
  EXPECT_FALSE(Canvas().ImageButton(2)->isVisible()) << "the picture waits until the edit ends";
  // The font combo is enabled while a text is being edited.
  EXPECT_TRUE(window->findChild<QComboBox*>("cmbTB000")->isEnabled());
}

// A right click edits in place only on a placed text without Shift. The other two clicks open
// TForm2 instead.
TEST_F(InPlaceTextTest, ShiftRightClickAndOtherKindsDoNotEditInPlace) {
  Open();
  // A placed image: its properties (answered with Cancel), no editor.
  bool propertiesOpened = false;
  // The handler records that the properties dialog appeared and rejects it, so the modal dialog
  // returns.
  WhenModal<editor::TForm2>([&propertiesOpened](editor::TForm2& dialog) {
    propertiesOpened = true;
    dialog.reject();
    return true;
  });
  RightClick(Canvas().ShownControl(3));
  EXPECT_TRUE(propertiesOpened);
  EXPECT_FALSE(Editing().TextEditing());
  // Shift with the right click on a placed text: its properties as well, no editor.
  propertiesOpened = false;
  WhenModal<editor::TForm2>([&propertiesOpened](editor::TForm2& dialog) {
    propertiesOpened = true;
    dialog.reject();
    return true;
  });
  RightClick(Canvas().ShownControl(2), Qt::ShiftModifier);
  EXPECT_TRUE(propertiesOpened);
  EXPECT_FALSE(Editing().TextEditing());
  // Editor() is checked for null before its visibility is read.
  EXPECT_FALSE(Editor() != nullptr && Editor()->isVisible());
}

// Every way of leaving the text stores it, renders it at the object's size and leaves one undo
// level, which gives the text and its picture back.
TEST_F(InPlaceTextTest, EveryWayOfEndingTheEditStoresAndRendersTheText) {
  // Each case is one way of ending the edit, together with the undo levels it leaves.
  struct Case {
    const char* way;
    std::function<void()> end;
    int levels;  // undo levels the ending leaves
  };
  // Clicking object 1 is the only way that leaves two levels, so two undos are needed to get back
  // the original text and picture.
  const std::vector<Case> cases = {
      {"Escape", [this] { QTest::keyClick(Editor(), Qt::Key_Escape); }, 1},
      {"click on the background",
       [this] {
         // The point (300, 5) on the background lies outside the placed text, which spans x 40 to
         // 290.
         QTest::mouseClick(Canvas().BackgroundControl(), Qt::LeftButton, {}, QPoint(300, 5));
       },
       1},
      {"another object",
       [this] { QTest::mouseClick(Canvas().ShownControl(1), Qt::LeftButton, {}, QPoint(3, 3)); },
       2},
      {"a command", [this] { Trigger("SelectNext1"); }, 1},
      {"saving", [this] { Trigger("mnuSave"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // TearDown ends the previous case's window, so each case starts from a fresh Open.
    TearDown();
    prompter.shown.clear();
    editor::DocumentSlot& slot = Open();
    const core::PngPicture before = slot.menu.Object(2).objectImage;
    const int undoBefore = slot.undoCount;
    StartOnText();
    TypeAtEnd(" again");
    c.end();
    EXPECT_FALSE(Editing().TextEditing());
    EXPECT_FALSE(Editor()->isVisible());
    const core::TZVButton& text = Current().menu.Object(2);
    EXPECT_NE(text.accessoryText.find("Hello world again"), std::string::npos);
    // The stored picture must equal a rendering at the object's 250 x 60, with the menu's
    // accessory back colour and depth 0.
    EXPECT_EQ(text.objectImage,
              richtext::RenderRichTextPng(text.accessoryText, 250,
                                          Current().menu.accessoryBackColour.Colour(), 0, 60));
    EXPECT_NE(text.objectImage, before);
    EXPECT_TRUE(Canvas().ImageButton(2)->isVisible());
    // This is an ASSERT because the undo loop below depends on the count.
    ASSERT_EQ(Current().undoCount, undoBefore + c.levels);
    for (int i = 0; i < c.levels; ++i) Trigger("mnuUndo");
    EXPECT_EQ(Current().menu.Object(2).accessoryText, kHello);
    EXPECT_EQ(Current().menu.Object(2).objectImage, before);
  }
}

// What the canvas shows of the placed text is its stored picture, pixel for pixel, after the
// edit, an undo and a redo (run again on a screen of two device pixels per point).
TEST_F(InPlaceTextTest, ShownPictureIsTheStoredOneAfterEditUndoAndRedo) {
  core::TZVMenu menu = TextMenu();
  menu.accessoryShadow = 2;
  menu.accessoryBackColour = {30, 60, 90};
  Open(menu);
  // ShowsStoredPicture compares the shown button's picture, at the canvas's device-pixel ratio,
  // with the stored PNG.
  const auto shown = [this] {
    return ShowsStoredPicture(Canvas().ImageButton(2)->Picture(), Canvas().PixelRatio(),
                              Current().menu.Object(2).objectImage);
  };
  const core::PngPicture before = Current().menu.Object(2).objectImage;
  StartOnText();
  TypeAtEnd(" again");
  QTest::keyClick(Editor(), Qt::Key_Escape);
  const core::PngPicture edited = Current().menu.Object(2).objectImage;
  // The picture must change; otherwise the checks below could pass without any edit at all.
  ASSERT_NE(edited, before);
  EXPECT_TRUE(shown()) << "after the edit";
  Trigger("mnuUndo");
  ASSERT_EQ(Current().menu.Object(2).objectImage, before);
  EXPECT_TRUE(shown()) << "after undo";
  Trigger("mnuRedo");
  ASSERT_EQ(Current().menu.Object(2).objectImage, edited);
  EXPECT_TRUE(shown()) << "after redo";
}

// A placed text drawn again at its new size takes the stored shadow depth within the 0 to 5
// the editor offers (a file from elsewhere may hold more), as `corvale rerender` draws it.
TEST_F(InPlaceTextTest, ResizedTextTakesTheDepthTheMenuOffers) {
  // A stored depth of 9 lies outside the 0 to 5 range and 3 lies inside it. Both must match what
  // RerenderMenu draws.
  for (const int stored : {9, 3}) {
    SCOPED_TRACE(stored);
    TearDown();
    core::TZVMenu menu = TextMenu();
    menu.accessoryShadow = stored;
    Open(menu);
    // Left as it was: the text stays selected in its handles, at its bounds.
    StartOnText();
    QTest::keyClick(Editor(), Qt::Key_Escape);
    // Escape leaves the edit rectangle at the text's bounds, and a width of 250 shows nothing was
    // resized. ApplyEditRectangle(true) then draws the text again at that size.
    ASSERT_EQ(Editing().EditRectangle().Width(), 250);
    Editing().ApplyEditRectangle(true);
    // The copy is taken after the apply, and RerenderMenu draws it independently; only the placed
    // text's picture is compared.
    core::TZVMenu expected = Current().menu;
    richtext::RerenderMenu(expected);
    EXPECT_TRUE(Current().menu.Object(2).objectImage == expected.Object(2).objectImage);
  }
}

TEST_F(InPlaceTextTest, LeavingWithoutAChangeAddsNoUndoLevel) {
  editor::DocumentSlot& slot = Open();
  StartOnText();
  // The count is read after the edit starts, so only leaving the edit is measured.
  const int undoBefore = slot.undoCount;
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_EQ(slot.undoCount, undoBefore);
  EXPECT_EQ(slot.menu.Object(2).accessoryText, kHello);
}

// Bold covers only "world". The red colour and the centring are then applied, and after Escape the
// RTF must hold \b, a red colour-table entry and \qc.
TEST_F(InPlaceTextTest, ToolBarFormatsTheSelectionOrTheWholeText) {
  editor::DocumentSlot& slot = Open();
  StartOnText();
  SelectWord("world");
  ClickTool("ToolButton29");  // Bold: the selected word only
  Editing().ApplyPickedColour(editor::kTextColourTarget, QColor(255, 0, 0), false);
  // A paragraph centred.
  ClickTool("ToolButton34");
  // TextFormat reports what the tool bar shows for the text at the cursor.
  const editor::ShownTextFormat shown = *Editing().TextFormat();
  EXPECT_TRUE(shown.bold);
  EXPECT_EQ(shown.colour, QColor(255, 0, 0));
  EXPECT_TRUE(shown.alignment & Qt::AlignHCenter);
  QTest::keyClick(Editor(), Qt::Key_Escape);
  const std::string& rtf = slot.menu.Object(2).accessoryText;
  EXPECT_NE(rtf.find("\\b "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\qc"), std::string::npos) << rtf;
  // "Hello" stayed plain: bold starts at "world".
  EXPECT_LT(rtf.find("Hello"), rtf.find("\\b ")) << rtf;
}

// With only a cursor at position 3, Bold covers the whole text but leaves the cursor at 3 with
// nothing selected.
TEST_F(InPlaceTextTest, BoldWithoutASelectionMakesTheWholeTextBoldAndSelectsNothing) {
  Open();
  StartOnText();
  QTextCursor cursor = Editor()->textCursor();
  cursor.setPosition(3);
  Editor()->setTextCursor(cursor);
  ClickTool("ToolButton29");
  EXPECT_FALSE(Editor()->textCursor().hasSelection());
  EXPECT_EQ(Editor()->textCursor().position(), 3);
  // charFormat reads the character before the cursor: position 1 is 'H', 6 is the space and 11 is
  // the last 'd'.
  for (int at : {1, 6, 11}) {
    QTextCursor probe(Editor()->document());
    probe.setPosition(at);
    EXPECT_GE(probe.charFormat().fontWeight(), QFont::Bold) << at;
  }
  // Applying() is false once the tool bar's change has finished.
  EXPECT_FALSE(Editing().Applying());
}

// With the cursor at 0, Delete removes "H" from the text and leaves all five objects in place.
TEST_F(InPlaceTextTest, DeleteWhileEditingDeletesInTheText) {
  editor::DocumentSlot& slot = Open();
  StartOnText();
  QTextCursor cursor = Editor()->textCursor();
  cursor.setPosition(0);
  Editor()->setTextCursor(cursor);
  Trigger("mnuDelete");
  EXPECT_EQ(Editor()->toPlainText(), "ello world");
  EXPECT_EQ(slot.menu.objectCount, 5);
  EXPECT_TRUE(Editing().TextEditing());
}

// Twelve more lines overflow the 60-pixel height. The editor's geometry, the object's size and its
// picture's height all stay the same.
TEST_F(InPlaceTextTest, TextLargerThanItsBoxIsCutOffAndNeverGrowsTheObject) {
  editor::DocumentSlot& slot = Open();
  StartOnText();
  const QRect bounds = Editor()->geometry();
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(Editor(), Qt::Key_Return);
    TypeAtEnd("line");
  }
  EXPECT_EQ(Editor()->geometry(), bounds);
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_EQ(slot.menu.Object(2).width, 250);
  EXPECT_EQ(slot.menu.Object(2).height, 60);
  EXPECT_EQ(slot.menu.Object(2).objectImage.height, 60);
}

// Text pasted from other programs stays editable and is written back as RTF that reads again;
// characters outside Windows-1252 travel as \uN.
TEST_F(InPlaceTextTest, PastedTextIsWrittenBackAsValidRtf) {
  // Each case fills the clipboard in its own way, and expected is the plain text the stored RTF
  // must read back as.
  struct Case {
    const char* source;
    std::function<void(QMimeData&)> fill;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"plain text with control characters",
       [](QMimeData& data) {
         // The literal is split so that "\x01" is not read together with the next letter as one
         // hex escape. The control characters are dropped and the tab stays: "abc\td".
         data.setText(
             QString("a\x01"
                     "b\x07"
                     "c\td"));
       },
       "abc\td"},
      {"a browser's rich text",
       [](QMimeData& data) {
         data.setHtml("<p style='color:#00f'><b>Big</b> <i>deal</i> &#x4E2D;</p>");
       },
       QString("Big deal ") + QChar(0x4E2D)},
      {"a word processor's RTF alone",
       [](QMimeData& data) {
         data.setData("text/rtf",
                      "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}"
                      "{\\*\\generator Writer;}\\f0\\b Caf\\'e9\\b0  \\u8364? ok\\par}");
       },
       QString("Caf") + QChar(0xE9) + " " + QChar(0x20AC) + " ok"},
      {"a word processor's HTML with a table",
       [](QMimeData& data) { data.setHtml("<table><tr><td>one</td><td>two</td></tr></table>"); },
       "one\ntwo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TearDown();
    editor::DocumentSlot& slot = Open();
    StartOnText();
    Editor()->selectAll();
    // setMimeData takes ownership of data, so it is not deleted here.
    auto* data = new QMimeData;
    c.fill(*data);
    QApplication::clipboard()->setMimeData(data);
    Editor()->paste();
    QTest::keyClick(Editor(), Qt::Key_Escape);
    const std::string rtf = slot.menu.Object(2).accessoryText;
    // rfind(…, 0) returns 0 only when the text starts with "{\rtf1".
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
    QTextEdit readBack;
    // Reading the stored RTF into a fresh QTextEdit checks that it parses again.
    richtext::SetRichText(readBack, rtf);
    EXPECT_EQ(readBack.toPlainText().trimmed(), c.expected) << rtf;
    for (unsigned char byte : rtf) EXPECT_LT(byte, 0x80) << "RTF is 7-bit: " << rtf;
  }
}

// The editing box steps through the default text and the buttons (kinds 0-2), wrapping at both
// ends; a text changed in it is stored and rendered at the accessory area's size.
TEST_F(InPlaceTextTest, EditingBoxStepsThroughTheButtonsAccessoryTexts) {
  // A right click on the accessory text opens the editing box on the default text "Welcome", with
  // its tool bar.
  editor::DocumentSlot& slot = Open();
  RightClick(Canvas().AccessoryTextControl());
  ASSERT_TRUE(Editing().TextEditing());
  QWidget* bar = Editing().AccessoryToolBar();
  ASSERT_TRUE(bar->isVisible());
  auto* label = bar->findChild<QLabel*>("Label4");
  EXPECT_EQ(label->text(), "Default Text");
  EXPECT_EQ(Editor()->toPlainText(), "Welcome");
  // ToolBar6 stands directly above the area, at its left.
  const QRect barBounds = Canvas().ModelBounds(bar);
  EXPECT_EQ(barBounds.left(), 10);
  // bottom() is the bar's last row, so bottom() + 1 equals the area's top of 40 when the two
  // touch.
  EXPECT_EQ(barBounds.bottom() + 1, 40) << "touches the area's top";

  // step clicks ToolButton<which> on the bar and returns what the label then says.
  auto step = [&](int which) {
    // A click as the button gives it (the pointer's path is the end-to-end test's).
    bar->findChild<QToolButton*>(QString("ToolButton%1").arg(which))->click();
    return label->text();
  };
  // Next: 1, (2 and 3 are placed) 4, 5, back to the default; Previous the other way.
  const std::vector<std::pair<int, QString>> walk = {
      {editor::kBoxNext, "Object 1"},     {editor::kBoxNext, "Object 4"},
      {editor::kBoxNext, "Object 5"},     {editor::kBoxNext, "Default Text"},
      {editor::kBoxPrevious, "Object 5"}, {editor::kBoxPrevious, "Object 4"}};
  const int undoBefore = slot.undoCount;
  for (const auto& [which, expected] : walk) EXPECT_EQ(step(which), expected);
  // Stepping through the texts without changing any leaves the undo count as it was.
  EXPECT_EQ(slot.undoCount, undoBefore) << "stepping without a change stores nothing";
  EXPECT_EQ(Editor()->toPlainText(), "Object 4");
  TypeAtEnd(" opens");
  // Stepping away from a changed text stores it as one undo level and renders it at the accessory
  // area's 120 x 50.
  EXPECT_EQ(step(editor::kBoxNext), "Object 5");
  EXPECT_EQ(slot.undoCount, undoBefore + 1);
  const core::TZVButton& button = slot.menu.Object(4);
  EXPECT_NE(button.accessoryText.find("Object 4 opens"), std::string::npos);
  EXPECT_EQ(button.accessoryImage.width, 120);
  EXPECT_EQ(button.accessoryImage.height, 50);
  // kBoxClose ends the edit, hides the bar, shows the accessory text again and selects nothing.
  step(editor::kBoxClose);
  EXPECT_FALSE(Editing().TextEditing());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(Canvas().AccessoryTextControl()->isVisible());
  EXPECT_EQ(slot.selectedObject, editor::kNothingSelected);
  Trigger("mnuUndo");
  // One undo gives object 4's text back as TextMenu made it.
  EXPECT_EQ(Current().menu.Object(4).accessoryText, TextMenu().Object(4).accessoryText);
}

// Near the canvas's right or top edge the box's tool bar moves so that it stays whole.
TEST_F(InPlaceTextTest, EditingBoxToolBarStaysWholeOnTheCanvas) {
  struct Case {
    core::AreaRect area;
    bool above;
  };
  // Both cases use the 320 x 200 canvas. The area at (250, 150) keeps the bar above it, at row
  // 150. The area at top 5 leaves no room above, so the bar goes below it, at 5 + 40 = 45.
  for (const Case& c : {Case{{250, 150, 60, 40}, true}, Case{{100, 5, 100, 40}, false}}) {
    SCOPED_TRACE(c.area.left);
    TearDown();
    core::TZVMenu menu = TextMenu();
    menu.accessoryArea = c.area;
    Open(menu);
    RightClick(Canvas().AccessoryTextControl());
    const QRect bar = Canvas().ModelBounds(Editing().AccessoryToolBar());
    // The bar must lie wholly inside the background control's bounds.
    const QRect canvas = Canvas().ModelBounds(Canvas().BackgroundControl());
    EXPECT_TRUE(canvas.contains(bar))
        << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height();
    if (c.above) {
      EXPECT_EQ(bar.bottom() + 1, c.area.top);
    } else {
      EXPECT_EQ(bar.top(), c.area.top + c.area.height);
    }
  }
}

// With three objects, 1 and 3 placed images and 2 the placed text, there is no button to step to.
// Next and Previous therefore stay on the default text, with selectedObject at 0.
TEST_F(InPlaceTextTest, EditingBoxOfAMenuWithoutButtonsStaysOnTheDefaultText) {
  core::TZVMenu menu = TextMenu();
  menu.SetObjectCount(3);
  menu.Object(1) = menus::MakeObject(ObjectKind::PlacedImage, 1);
  editor::DocumentSlot& slot = Open(menu);
  RightClick(Canvas().AccessoryTextControl());
  QWidget* bar = Editing().AccessoryToolBar();
  auto* label = bar->findChild<QLabel*>("Label4");
  for (int which : {editor::kBoxNext, editor::kBoxPrevious, editor::kBoxNext}) {
    bar->findChild<QToolButton*>(QString("ToolButton%1").arg(which))->click();
    EXPECT_EQ(label->text(), "Default Text");
    EXPECT_EQ(slot.selectedObject, 0);
  }
  TypeAtEnd(" here");
  Trigger("mnuSave");  // any command ends the edit first
  // The typed text is stored in defaultMenuText and rendered at the area's 120 x 50.
  EXPECT_NE(slot.menu.defaultMenuText.find("Welcome here"), std::string::npos);
  EXPECT_EQ(slot.menu.defaultMenuImage,
            richtext::RenderRichTextPng(slot.menu.defaultMenuText, 120,
                                        slot.menu.accessoryBackColour.Colour(), 0, 50));
}

// One colour pick sets accessoryBackColour, raises a depth of 0 to 1 and renders every text again,
// all within a single undo level.
TEST_F(InPlaceTextTest, ShadowColourRendersEveryTextAgainAndGivesADepth) {
  editor::DocumentSlot& slot = Open();
  const core::TZVMenu before = slot.menu;
  Editing().ApplyPickedColour(editor::kShadowColourTarget, QColor(10, 20, 30), true);
  const core::TZVMenu& menu = slot.menu;
  EXPECT_EQ(menu.accessoryBackColour, (core::Rgb{10, 20, 30}));
  EXPECT_EQ(menu.accessoryShadow, 1) << "a depth of 0 becomes 1";
  // Red sits in the low byte: 10 + 20 × 256 + 30 × 65536 = 1971210.
  const std::uint32_t backdrop = 10 + 20 * 256 + 30 * 65536;
  EXPECT_EQ(menu.Object(2).objectImage,
            richtext::RenderRichTextPng(menu.Object(2).accessoryText, 250, backdrop, 1, 60));
  // A text button's picture comes from its caption, rendered at the button's own size.
  EXPECT_EQ(menu.Object(4).objectImage,
            richtext::RenderRichTextPng(menu.Object(4).caption, menu.Object(4).width, backdrop, 1,
                                        menu.Object(4).height));
  // Objects 1, 4 and 5 are buttons, and their accessory pictures take the area's 120 x 50.
  for (int n : {1, 4, 5}) {
    EXPECT_EQ(menu.Object(n).accessoryImage,
              richtext::RenderRichTextPng(menu.Object(n).accessoryText, 120, backdrop, 1, 50))
        << n;
  }
  EXPECT_EQ(menu.defaultMenuImage,
            richtext::RenderRichTextPng(menu.defaultMenuText, 120, backdrop, 1, 50));
  EXPECT_EQ(slot.undoCount, 1);
  Trigger("mnuUndo");
  // Undo also brings the depth back to 0.
  EXPECT_EQ(slot.menu.accessoryShadow, 0);
  EXPECT_EQ(slot.menu.Object(2).objectImage, before.Object(2).objectImage);
}

// Clicking the time label selects it and loads its font into the tool bar: size 9, with Bold
// checked. Italic and the colour pick each add one undo level, and two undos reverse both.
TEST_F(InPlaceTextTest, ClockLabelTakesTheToolBarsFontAndColour) {
  editor::DocumentSlot& slot = Open();
  QLabel* time = Canvas().TimeLabel();
  QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(slot.selectedObject, editor::kTimeLabelSelected);
  EXPECT_TRUE(window->findChild<QComboBox*>("cmbTB000")->isEnabled());
  // The tool bar shows the label's font.
  EXPECT_EQ(window->findChild<QComboBox*>("cmbTB001")->currentText(), "9");
  EXPECT_TRUE(window->Command("ToolButton29")->isChecked());
  const int undoBefore = slot.undoCount;
  ClickTool("ToolButton30");  // Italic
  EXPECT_EQ(slot.menu.timeFont.italic, -1) << "flags are -1 for on";
  EXPECT_TRUE(time->font().italic());
  Editing().ApplyPickedColour(editor::kClockColourTarget, QColor(0, 200, 0), true);
  EXPECT_EQ(slot.menu.clockColour, (core::Rgb{0, 200, 0}));
  EXPECT_EQ(slot.undoCount, undoBefore + 2);
  Trigger("mnuUndo");
  Trigger("mnuUndo");
  EXPECT_EQ(slot.menu.timeFont.italic, 0);
  EXPECT_EQ(slot.menu.clockColour, TextMenu().clockColour);
}

// Choosing the separator line selects the first font, Arial. "20" is accepted and "2x" is refused,
// so the combo keeps 20. RTF sizes are half-points, so 20 pt is stored as \fs40.
TEST_F(InPlaceTextTest, FontAndSizeCombosApplyAndRefuseWhatIsNoSize) {
  editor::DocumentSlot& slot = Open();
  StartOnText();
  auto* fonts = window->findChild<QComboBox*>("cmbTB000");
  auto* sizes = window->findChild<QComboBox*>("cmbTB001");
  // The separator line stands for the first font.
  const int separator = fonts->findText(editor::FontSeparator());
  ASSERT_EQ(separator, editor::kPopularFontItems);
  fonts->setCurrentIndex(2);
  // activated is emitted directly with the separator's index, as the combo would emit it.
  emit fonts->activated(separator);  // as the combo does when the line is chosen
  EXPECT_EQ(fonts->currentText(), "Arial");
  sizes->setCurrentText("20");
  emit sizes->lineEdit()->returnPressed();
  sizes->setCurrentText("2x");
  emit sizes->lineEdit()->returnPressed();
  EXPECT_EQ(sizes->currentText(), "20") << "the last size stays";
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_NE(slot.menu.Object(2).accessoryText.find("\\fs40"), std::string::npos)
      << slot.menu.Object(2).accessoryText;
  // A Format > Size item goes through the combo.
  Trigger("mnuSize000");
  // mnuSize000 is the first Format > Size item, and it sets the combo to 8.
  EXPECT_EQ(sizes->currentText(), "8");
}

// Show Time and Show Date each clear their flag and add one undo level, giving 2. The see-through
// pick stores its index, 10, without an undo level but marks the menu modified.
TEST_F(InPlaceTextTest, ShowHideTimeAndSeeThroughColour) {
  editor::DocumentSlot& slot = Open();
  Trigger("N8");  // Show Time toggles its button
  EXPECT_EQ(slot.menu.showTime, 0);
  EXPECT_FALSE(Canvas().TimeLabel()->isVisible());
  EXPECT_FALSE(window->Command("ToolButton37")->isChecked());
  Trigger("ToolButton38");
  EXPECT_EQ(slot.menu.showDate, 0);
  EXPECT_EQ(slot.undoCount, 2);
  Editing().ApplyPickedColour(editor::kSeeThroughTarget, QColor(0, 255, 0), false, 10);
  EXPECT_EQ(slot.menu.transparentColour, 10);
  EXPECT_EQ(slot.undoCount, 2);
  EXPECT_TRUE(slot.modified);
}

// Creating a new menu changes the page. The edit on the first menu ends and its typed "!" is kept.
TEST_F(InPlaceTextTest, PageSwitchEndsTheEditOfTheMenuItWasOn) {
  editor::DocumentSlot& first = Open();
  StartOnText();
  TypeAtEnd("!");
  Trigger("mnuNew");
  EXPECT_FALSE(Editing().TextEditing());
  EXPECT_NE(first.menu.Object(2).accessoryText.find("Hello world!"), std::string::npos);
  EXPECT_NE(window->currentSlot(), first.number);
}

// ---- Pieces without a window -------------------------------------------------------------

TEST(FontPopularity, RatesByTheFirstRowThatNamesTheFont) {
  // Percent needs an exact name match and gives 0 for a name not in the table. "Hack" shows that
  // the hint and the message differ at 10%: the hint says "10% popularity", the message "Less than
  // 10%".
  const editor::FontPopularity table = editor::FontPopularity::Builtin();
  struct Case {
    const char* font;
    int percent;
    const char* hint;
    const char* messageStart;
  };
  const Case cases[] = {
      {"Impact", 95, "95% popularity", "Around 95% of computers"},
      {"Arial", 99, "99% popularity", "Around 99%"},
      {"No Such Font", 0, "Less than 10% popularity", "Less than 10% of computers"},
      {"arial", 0, "Less than 10% popularity", "Less than 10%"},  // the name must match exactly
      {"Hack", 10, "10% popularity", "Less than 10% of computers"},
      {"DejaVu Sans", 90, "90% popularity", "Around 90%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    const int percent = table.Percent(c.font);
    EXPECT_EQ(percent, c.percent);
    EXPECT_EQ(editor::AvailabilityHint(percent), c.hint);
    EXPECT_TRUE(editor::AvailabilityMessage(percent).startsWith(c.messageStart))
        << editor::AvailabilityMessage(percent).toStdString();
  }
  // The message for 50% speaks of the system substituting a font and does not name Windows.
  const QString message = editor::AvailabilityMessage(50);
  EXPECT_TRUE(message.contains("the system will\rsubstitute a similar font"));
  EXPECT_FALSE(message.contains("Windows"));
}

// The built-in table has at least 40 rows, its first 13 rows in this order, each percent from 10
// to 99, never rising from row to row, and no name twice.
TEST(FontPopularity, TableIsInTheStatedForm) {
  const editor::FontPopularity table = editor::FontPopularity::Builtin();
  const auto& rows = table.Rows();
  const char* quoted[] = {"Arial",      "Times New Roman", "Arial Black",  "Courier New",
                          "Verdana",    "Comic Sans MS",   "Courier",      "Monospace",
                          "Sans-Serif", "Serif",           "Trebuchet MS", "Georgia",
                          "Impact"};
  ASSERT_GE(rows.size(), 40u);
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(rows[i].name, quoted[i]) << i;
  QStringList seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_GE(rows[i].percent, 10) << rows[i].name.toStdString();
    EXPECT_LE(rows[i].percent, 99);
    if (i > 0) {
      EXPECT_LE(rows[i].percent, rows[i - 1].percent) << rows[i].name.toStdString();
    }
    EXPECT_FALSE(seen.contains(rows[i].name)) << rows[i].name.toStdString();
    seen << rows[i].name;
  }
}

TEST(FontPopularity, ParsesOnlyWellFormedRowsAndRatesResolvedFamiliesAlike) {
  // Comment and blank lines are skipped. "Broken", "|50", "Short|5" and "Verdana|9x" are dropped,
  // which leaves Arial, Liberation Sans and Georgia.
  editor::FontPopularity table = editor::FontPopularity::Parse(
      "# comment\nArial|99\n\nBroken\n|50\nShort|5\nLiberation Sans|83\nGeorgia|95\n"
      "Verdana|9x\n");
  ASSERT_EQ(table.Rows().size(), 3u);
  // Each name is passed to the resolver. A different result is placed right after its source with
  // the same percent, so Liberation Sans takes Arial's 99 and its own 83 row is gone, giving four
  // rows.
  table.AddResolvedFamilies([](const QString& name) {
    if (name == "Arial") return QString("Liberation Sans");
    if (name == "Georgia") return QString("Gelasio");
    return name;
  });
  const std::vector<std::pair<QString, int>> expected = {
      {"Arial", 99}, {"Liberation Sans", 99}, {"Georgia", 95}, {"Gelasio", 95}};
  ASSERT_EQ(table.Rows().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.Rows()[i].name, expected[i].first);
    EXPECT_EQ(table.Rows()[i].percent, expected[i].second);
  }
  EXPECT_EQ(table.Percent("Liberation Sans"), 99) << "rated together with what it replaces";
}

TEST(FontPopularity, IndicatorBarHasThePercentagesHeightAndColour) {
  // Below 10%, here 9, the low-availability picture is returned unchanged.
  const QImage barTemplate = editor::AvailabilityTemplate();
  const QImage low = editor::LowAvailabilityPicture();
  EXPECT_EQ(editor::AvailabilityPicture(9, barTemplate, low), low);
  struct Case {
    int percent;
    int red;
    int green;
    int top;  // first row of the bar: 15 - trunc(p / 6.4)
  };
  // For 64: 64 / 6.4 = 10, so the top is row 5. For 50: 7.8 truncates to 7, giving row 8. For 20:
  // 3.1 truncates to 3, giving row 12.
  for (const Case& c : {Case{64, 183, 192, 5}, Case{50, 255, 192, 8}, Case{20, 255, 76, 12}}) {
    SCOPED_TRACE(c.percent);
    const QImage picture = editor::AvailabilityPicture(c.percent, barTemplate, low);
    // Row 15 is the bar's bottom row in every case.
    EXPECT_EQ(picture.pixel(6, 15) & 0xFFFFFF, qRgb(c.red, c.green, 0) & 0xFFFFFF);
    EXPECT_EQ(picture.pixel(6, c.top) & 0xFFFFFF, qRgb(c.red, c.green, 0) & 0xFFFFFF);
    EXPECT_EQ(picture.pixel(6, c.top - 1) & 0xFFFFFF, 0xFFFFFFu) << "above the bar: template";
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "fuchsia is see-through";
  }
}

TEST(TypedSize, WholeNumbersOnly) {
  // Surrounding spaces are trimmed. Whole numbers up to 100 are accepted, while 0, negative
  // numbers, fractions, letters, empty text and 99999 are refused.
  const std::vector<std::pair<QString, std::optional<int>>> cases = {{"12", 12},
                                                                     {" 14 ", 14},
                                                                     {"72", 72},
                                                                     {"100", 100},
                                                                     {"12.5", std::nullopt},
                                                                     {"abc", std::nullopt},
                                                                     {"", std::nullopt},
                                                                     {"0", std::nullopt},
                                                                     {"-3", std::nullopt},
                                                                     {"99999", std::nullopt}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(editor::ParseTypedSize(text), expected) << text.toStdString();
  }
}

// Rendered on two threads, every picture is the one rendering it alone gives.
TEST(MenuTexts, BothCoresGiveThePicturesOneThreadGives) {
  core::TZVMenu menu = TextMenu();
  menu.SetObjectCount(30);
  for (int n = 6; n <= 30; ++n) {
    menu.Object(n) =
        menus::MakeObject(n % 3 == 0 ? ObjectKind::PlacedText : ObjectKind::TextButton, n);
    menu.Object(n).accessoryText =
        "{\\rtf1\\ansi{\\colortbl ;\\red200\\green10\\blue10;}\\cf1\\b Text " + std::to_string(n) +
        " \\u20013?\\par}";
  }
  menu.accessoryShadow = 2;
  menu.accessoryBackColour = {40, 50, 60};
  core::TZVMenu serial = menu;
  // RenderMenuTexts takes the number of threads. The one-thread run on the copy gives the
  // reference that the two-thread run must equal, in both its returned count and the whole menu.
  const int one = editor::RenderMenuTexts(serial, 1);
  const int two = editor::RenderMenuTexts(menu, 2);
  EXPECT_EQ(one, two);
  EXPECT_EQ(menu, serial);
  // Object 9 is a placed text, since 9 % 3 == 0, so its picture takes the object's width.
  EXPECT_FALSE(menu.Object(9).objectImage.Empty());
  EXPECT_EQ(menu.Object(9).objectImage.width, menu.Object(9).width);
}

// The helper thread stays from one rendering to the next: a new thread would find, open and
// measure every font again before its first text.
TEST(MenuTexts, HelperThreadStaysForTheNextRendering) {
  // How many times the helper's own thread has run this.
  const auto helperVisits = [] {
    // The promise lets this thread wait until the helper has run the task.
    std::promise<int> seen;
    std::future<int> visits = seen.get_future();
    editor::TextHelpers().start([&seen] {
      // The counter lives on the helper's own thread, so it grows by one only when the same thread
      // runs the task again.
      static thread_local int count = 0;
      seen.set_value(++count);
    });
    return visits.get();
  };
  core::TZVMenu menu = TextMenu();
  editor::RenderMenuTexts(menu, 2);
  // The count is read after a first rendering, so the helper already exists.
  const int before = helperVisits();
  editor::RenderMenuTexts(menu, 2);
  EXPECT_EQ(helperVisits(), before + 1) << "the helper thread was ended and a new one started";
}

}  // namespace
}  // namespace corvale::testing
