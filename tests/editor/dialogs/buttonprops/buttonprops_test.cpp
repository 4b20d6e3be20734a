/*
 * Drives TfrmPropertiesCls through the fixture. Each test sets up the menu, opens the dialog over
 * one button, works its controls or slots, and checks the controls, the scripted messages and the
 * Record after OK. Cancel leaves the menu exactly as it was. OK runs its checks in a fixed order,
 * and any of them can stop with a message and keep the dialog open. Picture tests feed files drawn
 * by the fixture through the chosen queue and compare the working frame table, including files
 * that are missing, cut short or too large.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <array>
#include <filesystem>
#include <tuple>

#include "buttonprops_fixture.h"
#include "editor/dialogs/buttonprops/buttonrules.h"
#include "editor/dialogs/colours/colourvalues.h"
#include "editor/dialogs/helptopics.h"

namespace corvale::testing {
namespace {

using core::ImageState;
using core::MessageAnswer;
using editor::TfrmPropertiesCls;

class ButtonPropsTest : public ButtonPropsFixture {};

TEST_F(ButtonPropsTest, OpeningFillsTheControlsFromACopy) {
  // The menu is compared whole after Cancel, so everything the dialog shows must come from a copy
  // of the record.
  menu.Object(2).caption.clear();
  menu.Object(2).command = "\\docs\\guide.pdf";
  menu.Object(2).exitOnClick = 1;  // any non-zero value checks the box
  menu.Object(2).shortcutKey = "K";
  menu.Object(2).animationMode = 4;
  menu.Object(2).left = 31;
  menu.defaultButton = 2;
  const core::TZVMenu before = menu;
  TfrmPropertiesCls& d = Open(2);
  EXPECT_TRUE(d.ReadingLabel()->isHidden());
  EXPECT_EQ(d.CaptionEdit()->text(), "Button 4");  // objectCount, not its own index
  EXPECT_EQ(d.CommandEdit()->text(), "\\docs\\guide.pdf");
  EXPECT_TRUE(d.ExitCheck()->isChecked());
  // Exit is checked, so the minimise box is disabled.
  EXPECT_FALSE(d.MinimizeCheck()->isEnabled());
  EXPECT_EQ(d.ShortcutList()->count(), 37);
  EXPECT_EQ(d.ShortcutList()->currentText(), "K");
  EXPECT_EQ(d.TextShortcutList()->currentText(), "K");
  // The two shortcut lists follow each other: index 3 of the text list selects "2" in the other
  // list.
  d.TextShortcutList()->setCurrentIndex(3);
  EXPECT_EQ(d.ShortcutList()->currentText(), "2");
  // Animation mode 4 is shown as this entry.
  EXPECT_EQ(d.AnimationList()->currentText(), "Cycle Up and Down Once");
  EXPECT_EQ(d.LeftEdit()->text(), "31");
  // The tab index shows the object's index, 2.
  EXPECT_EQ(d.TabIndexEdit()->text(), "2");
  EXPECT_TRUE(d.DefaultButtonCheck()->isChecked());
  EXPECT_EQ(d.ViewerNameEdit()->text(), "N/A");
  EXPECT_FALSE(d.ViewerNameEdit()->isEnabled());
  EXPECT_EQ(d.StateBox(3)->text(), "(Right-click to set)");  // no accessory picture
  EXPECT_TRUE(d.StateBox(0)->text().isEmpty());
  EXPECT_FALSE(d.StateBox(0)->pixmap().isNull());
  // The first tip is asked for only after opening, so the test waits for it; switching to tab 1
  // then asks for tip 8.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !tips.empty(); }, 2000));
  EXPECT_EQ(tips, (std::vector<int>{1}));
  d.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(tips.back(), 8);
  d.CommandEdit()->setText("\\other.pdf");
  // The edit just made must not reach the menu after Cancel.
  QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
  EXPECT_TRUE(d.Cancelled());
  EXPECT_EQ(menu, before);  // the document is never touched
}

TEST_F(ButtonPropsTest, KindsSwitchPanelsToolbarsAndCaptions) {
  menu.Object(1).kind = static_cast<int>(core::ObjectKind::WindowsButton);
  menu.Object(1).caption = "E&xit";
  // Light text on the accessory area's dark backdrop: the editor gets a dark backdrop too.
  menu.Object(1).accessoryText =
      "{\\rtf1\\ansi{\\colortbl ;\\red255\\green255\\blue200;}\\cf1 Light\\par}";
  TfrmPropertiesCls& d = Open(1);
  EXPECT_EQ(d.ToolbarStack()->currentIndex(), 2);  // the Windows band
  EXPECT_EQ(d.SampleButton()->text(), "E&xit");
  // KindButton(2) turns the object into a text button: toolbar 1 shows, and the Windows caption
  // moves into the rich editor as plain text.
  QTest::mouseClick(d.KindButton(2), Qt::LeftButton);
  EXPECT_EQ(d.ToolbarStack()->currentIndex(), 1);
  EXPECT_EQ(d.RichEditor()->toPlainText(), "E&xit");
  // Sliders of both kinds move together and drive the Position tab's size.
  d.TextWidthSlider()->setValue(150);
  d.HeightSlider()->setValue(40);
  EXPECT_EQ(d.WidthSlider()->value(), 150);
  EXPECT_EQ(d.TextHeightSlider()->value(), 40);
  EXPECT_EQ(d.WidthEdit()->text(), "150");
  EXPECT_EQ(d.RichEditor()->size(), QSize(150, 40));
  // Tab 2 uses the same rich editor for the accessory text at a fixed 537 x 241.
  d.Tabs()->setCurrentIndex(2);
  EXPECT_EQ(d.ToolbarStack()->currentIndex(), 1);
  EXPECT_EQ(d.RichEditor()->size(), QSize(537, 241));
  EXPECT_EQ(d.RichEditor()->palette().color(QPalette::Base), QColor(Qt::black));
  d.RichEditor()->setPlainText("Opens the guide");
  d.Tabs()->setCurrentIndex(3);
  EXPECT_EQ(d.ToolbarStack()->currentIndex(), 3);
  d.Tabs()->setCurrentIndex(0);
  // Back on tab 0 the editor shows the caption again, so each tab keeps its own text.
  EXPECT_EQ(d.RichEditor()->toPlainText(), "E&xit");
  QTest::mouseClick(d.OkButton(), Qt::LeftButton);
  ASSERT_FALSE(d.Cancelled());
  // Saved as a text button, the caption is stored as RTF (starting with "{\rtf") that contains the
  // old caption text.
  const core::TZVButton& r = d.Record();
  EXPECT_TRUE(r.Is(core::ObjectKind::TextButton));
  EXPECT_NE(r.caption.find("E&xit"), std::string::npos);
  EXPECT_EQ(r.caption.rfind("{\\rtf", 0), 0u);
  EXPECT_NE(r.accessoryText.find("Opens the guide"), std::string::npos);
  EXPECT_EQ(r.width, 150);
  EXPECT_EQ(r.height, 40);
}

TEST_F(ButtonPropsTest, TextColourSetsTheBackdropUntilOneIsChosen) {
  menu.Object(1).kind = static_cast<int>(core::ObjectKind::TextButton);
  menu.Object(1).caption = "{\\rtf1\\ansi Go\\par}";
  TfrmPropertiesCls& d = Open(1);
  const auto backdrop = [&d] { return d.RichEditor()->palette().color(QPalette::Base); };
  // Until a backdrop is chosen by hand, each text colour picks a black or white backdrop: white
  // and green get black, dark red and black get white.
  const std::vector<std::pair<QColor, QColor>> automatic = {{QColor(255, 255, 255), Qt::black},
                                                            {QColor(0, 200, 0), Qt::black},
                                                            {QColor(200, 0, 0), Qt::white},
                                                            {QColor(0, 0, 0), Qt::white}};
  for (const auto& [text, expected] : automatic) {
    d.ReceiveColour(editor::kButtonTextColour, text);
    EXPECT_EQ(backdrop(), expected) << text.name().toStdString();
  }
  d.ReceiveColour(editor::kButtonTextColour, QColor(200, 0, 0));
  // The text colour also goes into the caption's RTF as a colour table entry.
  EXPECT_NE(d.CaptionRtf().find("\\red200"), std::string::npos);  // the caption took it
  d.ReceiveColour(editor::kButtonCaptionBackground, QColor(10, 20, 30));
  d.ReceiveColour(editor::kButtonTextColour, QColor(255, 255, 255));
  EXPECT_EQ(backdrop(), QColor(10, 20, 30));  // chosen by hand: it stays
}

// The dashed outline around the rich caption stands out from the panel on all four sides, at
// every size the sliders give and whatever backdrop the caption has.
TEST_F(ButtonPropsTest, CaptionOutlineShowsAroundTheEditor) {
  menu.Object(1).kind = static_cast<int>(core::ObjectKind::TextButton);
  menu.Object(1).caption = "{\\rtf1\\ansi Go\\par}";
  TfrmPropertiesCls& d = Open(1);
  // The panel holds the editor, so its grab includes the outline drawn around it.
  QWidget* panel = d.RichEditor()->parentWidget();
  const std::vector<std::tuple<int, int, QColor>> cases = {
      {160, 36, Qt::black}, {10, 10, Qt::white}, {480, 120, QColor(40, 90, 200)}};
  for (const auto& [width, height, backdrop] : cases) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    d.TextWidthSlider()->setValue(width);
    d.TextHeightSlider()->setValue(height);
    d.ReceiveColour(editor::kButtonCaptionBackground, backdrop);
    const QImage shot = panel->grab().toImage();
    const QColor ground = panel->palette().color(QPalette::Window);
    // A pixel counts as drawn when its grey level differs from the panel's by more than 100.
    const auto contrast = [&](int x, int y) {
      return std::abs(qGray(shot.pixel(x, y)) - qGray(ground.rgb())) > 100;
    };
    // The outline's four sides: 1 pixel outside the editor at (8, 8).
    const int right = 8 + width;
    const int bottom = 8 + height;
    const std::array<std::pair<QPoint, QPoint>, 4> sides = {{{{7, 7}, {right, 7}},
                                                             {{7, bottom}, {right, bottom}},
                                                             {{7, 7}, {7, bottom}},
                                                             {{right, 7}, {right, bottom}}}};
    for (const auto& [from, to] : sides) {
      int drawn = 0;
      int all = 0;
      for (int x = from.x(); x <= to.x(); ++x) {
        for (int y = from.y(); y <= to.y(); ++y) {
          ++all;
          if (contrast(x, y)) ++drawn;
        }
      }
      // The line is dashed, so 30 percent of a side's pixels is enough: drawn * 10 >= all * 3.
      EXPECT_GE(drawn * 10, all * 3) << "side from " << from.x() << "," << from.y();
    }
  }
}

TEST_F(ButtonPropsTest, ExecutionBoxesFollowTheirCoupling) {
  menu.Object(1).restoreOnClose = 0;
  TfrmPropertiesCls& d = Open(1);
  EXPECT_FALSE(d.MinimizeCheck()->isChecked());
  // Checking restore also checks minimise and asks for tip 6.
  d.RestoreCheck()->setChecked(true);
  EXPECT_TRUE(d.MinimizeCheck()->isChecked());
  EXPECT_EQ(tips.back(), 6);
  // Exit clears both boxes and disables restore.
  d.ExitCheck()->setChecked(true);
  EXPECT_FALSE(d.MinimizeCheck()->isChecked());
  EXPECT_FALSE(d.RestoreCheck()->isChecked());
  EXPECT_FALSE(d.RestoreCheck()->isEnabled());
  // Unchecking Exit brings both boxes back checked, as they were before, and enables restore
  // again.
  d.ExitCheck()->setChecked(false);
  EXPECT_TRUE(d.MinimizeCheck()->isChecked());
  EXPECT_TRUE(d.RestoreCheck()->isChecked());
  EXPECT_TRUE(d.RestoreCheck()->isEnabled());
  QTest::mouseClick(d.OkButton(), Qt::LeftButton);
  // Checked boxes are stored as -1 and unchecked ones as 0.
  EXPECT_EQ(d.Record().minimizeOnClick, -1);
  EXPECT_EQ(d.Record().restoreOnClose, -1);
  EXPECT_EQ(d.Record().exitOnClick, 0);
}

TEST_F(ButtonPropsTest, PositionEditsPutBackWhatIsNotAnInteger) {
  menu.Object(1).width = 60;
  TfrmPropertiesCls& d = Open(1);
  struct Typed {
    QString start;
    Qt::Key key;
    QString shown;
  };
  // The width starts at 60. "12"+A, an empty text after Backspace and "7." are not integers, so
  // each is put back to 60; "75" is accepted.
  const std::vector<Typed> cases = {{"12", Qt::Key_A, "60"},
                                    {"5", Qt::Key_Backspace, "60"},
                                    {"7", Qt::Key_Period, "60"},
                                    {"7", Qt::Key_5, "75"}};
  for (const Typed& c : cases) {
    d.WidthEdit()->setText(c.start);
    d.WidthEdit()->setFocus();
    d.WidthEdit()->end(false);
    QTest::keyClick(d.WidthEdit(), c.key);
    EXPECT_EQ(d.WidthEdit()->text(), c.shown) << c.start.toStdString();
  }
  d.LeftEdit()->setText("40");
  d.DefaultButtonCheck()->setChecked(true);
  QTest::mouseClick(d.OkButton(), Qt::LeftButton);
  EXPECT_EQ(d.Record().width, 75);
  EXPECT_EQ(d.Record().left, 40);
  // MakeDefaultButton reports the state of the default-button box after OK.
  EXPECT_TRUE(d.MakeDefaultButton());
}

// Each case starts from a new four-button menu and prompter, opens button 1, clicks OK and
// compares every message shown, in order. A check that stops leaves the dialog visible and
// Cancelled() true.
TEST_F(ButtonPropsTest, EachOkCheckStopsInOrder) {
  struct Case {
    const char* name;
    std::function<void(core::TZVMenu&)> prepare;
    std::function<void(TfrmPropertiesCls&)> edit;
    std::vector<MessageAnswer> answers;
    std::vector<std::string> messages;
    bool closes;
    std::function<void(TfrmPropertiesCls&)> check;
  };
  // The corrected-command message is shown with the editor title in front.
  const std::string corrected = std::string(editor::kEditorTitle) + editor::kCommandCorrected;
  // %CD% at the start is removed, elsewhere the whole command is cleared, and after %NOPROC% it is
  // kept. A shortcut already used by button 2 is saved as "none" on Yes. Extra Down frames with no
  // animation mode stop on Yes and save on No. Characters a menu file cannot hold stop the dialog,
  // while the euro sign is saved in Windows-1252.
  const std::vector<Case> cases = {
      {"no up image",
       [](core::TZVMenu& m) { m.Object(1).frames.Clear(); },
       nullptr,
       {},
       {editor::kNoUpImage},
       false,
       nullptr},
      {"%CD% at the start",
       nullptr,
       [](TfrmPropertiesCls& d) { d.CommandEdit()->setText("%CD%\\setup.exe"); },
       {},
       {editor::kCdInCommand, corrected},
       false,
       [](TfrmPropertiesCls& d) { EXPECT_EQ(d.CommandEdit()->text(), "\\setup.exe"); }},
      {"%CD% later",
       nullptr,
       [](TfrmPropertiesCls& d) { d.CommandEdit()->setText("x %CD%\\setup.exe"); },
       {},
       {editor::kCdInCommand, corrected},
       false,
       [](TfrmPropertiesCls& d) { EXPECT_EQ(d.CommandEdit()->text(), ""); }},
      {"%CD% with %NOPROC%",
       nullptr,
       [](TfrmPropertiesCls& d) { d.CommandEdit()->setText("%NOPROC%%CD%:\\setup.exe"); },
       {},
       {},
       true,
       [](TfrmPropertiesCls& d) { EXPECT_EQ(d.Record().command, "%NOPROC%%CD%:\\setup.exe"); }},
      {"shortcut clash, Cancel",
       [](core::TZVMenu& m) { m.Object(2).shortcutKey = "A"; },
       [](TfrmPropertiesCls& d) { d.ShortcutList()->setCurrentText("A"); },
       {MessageAnswer::Cancel},
       {editor::kShortcutInUse},
       false,
       [](TfrmPropertiesCls& d) { EXPECT_EQ(d.ShortcutList()->currentText(), "A"); }},
      {"shortcut clash, Yes",
       [](core::TZVMenu& m) { m.Object(2).shortcutKey = "A"; },
       [](TfrmPropertiesCls& d) { d.ShortcutList()->setCurrentText("A"); },
       {MessageAnswer::Yes},
       {editor::kShortcutInUse},
       true,
       [](TfrmPropertiesCls& d) { EXPECT_EQ(d.Record().shortcutKey, "none"); }},
      {"frames without animation, Yes",
       [](core::TZVMenu& m) {
         // A second Down frame with animation mode 0 makes the frames-without-animation question
         // appear.
         m.Object(1).frames.Set(ImageState::Down, 1, core::Bitmap(2, 2));
         m.Object(1).animationMode = 0;
       },
       nullptr,
       {MessageAnswer::Yes},
       {editor::kFramesWithoutAnimation},
       false,
       nullptr},
      {"frames without animation, No",
       [](core::TZVMenu& m) {
         m.Object(1).frames.Set(ImageState::Down, 1, core::Bitmap(2, 2));
         m.Object(1).animationMode = 0;
       },
       nullptr,
       {MessageAnswer::No},
       {editor::kFramesWithoutAnimation},
       true,
       [](TfrmPropertiesCls& d) { EXPECT_TRUE(d.Record().frames.HasFrame(ImageState::Down, 1)); }},
      {"frames with animation",
       [](core::TZVMenu& m) {
         m.Object(1).frames.Set(ImageState::Down, 1, core::Bitmap(2, 2));
         m.Object(1).animationMode = 3;
       },
       nullptr,
       {},
       {},
       true,
       nullptr},
      {"a command the file cannot hold",
       nullptr,
       [](TfrmPropertiesCls& d) {
         // The text holds characters that the message says a menu file cannot store; the edit
         // keeps them as typed.
         d.CommandEdit()->setText(QString::fromUtf8("\"run\" \xE2\x82\xAC\xE4\xB8\xAD"));
       },
       {},
       {"The \"Button Command\" text holds characters that a menu file cannot store. Please use "
        "only Western European (Windows-1252) characters."},
       false,
       [](TfrmPropertiesCls& d) {
         EXPECT_EQ(d.CommandEdit()->text(), QString::fromUtf8("\"run\" \xE2\x82\xAC\xE4\xB8\xAD"));
       }},
      {"quotes and the euro sign are fine",
       nullptr,
       [](TfrmPropertiesCls& d) {
         d.CommandEdit()->setText(QString::fromUtf8("\"a b\" \xE2\x82\xAC"));
       },
       {},
       {},
       true,
       [](TfrmPropertiesCls& d) { EXPECT_EQ(d.Record().command, "\"a b\" \x80"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu = menus::MakeButtonMenu(4);
    if (c.prepare) c.prepare(menu);
    // Answers are given one per prompt, in the order the prompts come.
    prompter = ScriptedPrompter({c.answers.begin(), c.answers.end()});
    TfrmPropertiesCls& d = Open(1);
    if (c.edit) c.edit(d);
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(), c.messages);
    EXPECT_EQ(d.isVisible(), !c.closes);
    EXPECT_EQ(d.Cancelled(), !c.closes);
    if (c.check) c.check(d);
  }
}

TEST_F(ButtonPropsTest, ImageOperationsAndTheirMessages) {
  menu.Object(1).frames.Clear();
  TfrmPropertiesCls& d = Open(1);
  // Nothing to copy, nothing before frame 0.
  d.CopyCurrentImage();
  d.MoveImageBack();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{editor::kNoImageSelected, editor::kImageAtBeginning}));
  prompter.shown.clear();
  chosen = {Picture("a.png", 50, 20, 1), Picture("b.png", 30, 10, 2), Picture("c.png", 40, 10, 3)};
  // Each SetNewImage takes the next chosen file: a (50 x 20) becomes frame 0 and sets the size
  // edits, then b and c are added as frames 1 and 2.
  d.SetNewImage();  // the empty state: frame 0
  EXPECT_EQ(d.CurrentFrame(), 0);
  EXPECT_EQ(d.WidthEdit()->text(), "50");
  EXPECT_EQ(d.HeightEdit()->text(), "20");
  d.SetNewImage();
  d.SetNewImage();
  EXPECT_EQ(d.CurrentFrame(), 2);
  EXPECT_EQ(d.WorkingFrames().CountFrames(ImageState::Up), 3);
  // Moving the last frame forward is refused with a message.
  d.MoveImageForward();
  EXPECT_EQ(Texts(), (std::vector<std::string>{editor::kImageAtEnd}));
  // c (40 wide) and b swap places, so frame 1 is now c.
  d.MoveImageBack();  // c before b
  EXPECT_EQ(d.CurrentFrame(), 1);
  EXPECT_EQ(d.WorkingFrames().Get(ImageState::Up, 1)->width, 40);
  d.CopyCurrentImage();
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(40, 10));
  // Deleting frame 1 removes c, so b (30 wide) becomes frame 1.
  d.DeleteCurrentImage();
  EXPECT_EQ(d.WorkingFrames().Get(ImageState::Up, 1)->width, 30);
  // Two frames are left, so the last one is frame 1.
  d.LastFrameClick();
  EXPECT_EQ(d.CurrentFrame(), 1);
  d.FirstFrame();
  // From state 0, Next gives state 1. Two Previous steps go 1, then 0, then wrap to state 3, the
  // last of the four.
  d.NextImageType();
  EXPECT_EQ(d.CurrentState(), 1);
  d.PreviousImageType();
  d.PreviousImageType();
  EXPECT_EQ(d.CurrentState(), 3);
  // A file that went away after choosing, and a cancelled choice: nothing changes.
  const std::string gone = Picture("gone.png", 5, 5);
  std::filesystem::remove(gone);
  const core::FrameTable before = d.WorkingFrames();
  // SetCurrentImage gets the missing path and shows a message; SetNewImage gets a cancel and does
  // nothing.
  chosen = {gone, "<cancel>"};
  d.SetCurrentImage();
  d.SetNewImage();
  EXPECT_EQ(Texts().back(), "The image \"gone.png\" could not be found.");
  EXPECT_EQ(d.WorkingFrames(), before);
  d.SelectState(0);
  d.WidthEdit()->setText("1");
  // MakeOriginalSize sets the width back to frame 0's 50.
  d.MakeOriginalSize();
  EXPECT_EQ(d.WidthEdit()->text(), "50");
}

TEST_F(ButtonPropsTest, TheHundredthFrameIsTheLast) {
  // 101 frames, indices 0 to 100.
  for (int i = 0; i <= 100; ++i) menu.Object(1).frames.Set(ImageState::Up, i, core::Bitmap(4, 4));
  menu.Object(1).animationMode = 1;
  TfrmPropertiesCls& d = Open(1);
  // Navigation stops at index 99 and shows the limit message once.
  for (int i = 0; i < 99; ++i) d.NextFrameClick();
  EXPECT_EQ(d.CurrentFrame(), 99);
  d.NextFrameClick();
  EXPECT_EQ(d.CurrentFrame(), 99);
  EXPECT_EQ(Texts(), (std::vector<std::string>{editor::kOnly100Frames}));
}

TEST_F(ButtonPropsTest, PicturesOfEveryFormatAndBadOnes) {
  menu.Object(1).frames.Clear();
  // A one-pixel GIF whose only colour is see-through: flattened onto white.
  const std::vector<std::uint8_t> gif = {
      'G', 'I', 'F', '8', '9', 'a',  1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0,    0, 0x21, 0xF9, 4,
      1,   0,   0,   0,   0,   0x2C, 0, 0, 0, 0, 1,    0, 1, 0,    0, 2, 2, 0x44, 1, 0,    0x3B};
  PutFileBytes(folder.path() / "dot.gif", gif);
  QImage alpha(4, 2, QImage::Format_ARGB32);
  alpha.fill(qRgba(0, 0, 255, 0));
  alpha.save(QString::fromStdString(folder.Folder() + "clear.png"));
  const std::string jpeg = Picture("photo.jpg", 300, 200, 200, "JPEG");
  std::vector<std::uint8_t> cut = FileBytes(jpeg);
  // Keeping three quarters of the bytes leaves a JPEG with no end.
  cut.resize(cut.size() * 3 / 4);
  PutFileBytes(folder.path() / "cut.jpg", cut);
  struct Case {
    std::string file;
    // firstPixel 0 skips the pixel check.
    int width, height;  // 0: refused
    std::uint32_t firstPixel;
    std::string message;
  };
  // The 1600 x 400 picture is stored at 800 x 200, keeping its 4:1 shape. The see-through GIF and
  // PNG pixels are stored white. The huge PNG is refused, with its stated size in the message.
  const std::vector<Case> cases = {
      {Picture("wide.png", 1600, 400, 7), 800, 200, 0, ""},
      {Picture("plain.bmp", 30, 20, 9, "BMP"), 30, 20, core::PixelValue(9, 0, 0), ""},
      {jpeg, 300, 200, 0, ""},
      {folder.Folder() + "dot.gif", 1, 1, core::PixelValue(255, 255, 255), ""},
      {folder.Folder() + "clear.png", 4, 2, core::PixelValue(255, 255, 255), ""},
      {folder.Folder() + "cut.jpg", 0, 0, 0,
       "The image \"cut.jpg\" could not be read: the file is incomplete."},
      {HugePng("huge.png", 20000), 0, 0, 0,
       "The image \"huge.png\" is too large (20000 x 20000 pixels) to be read."},
  };
  TfrmPropertiesCls& d = Open(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    prompter.shown.clear();
    const core::FrameTable before = d.WorkingFrames();
    chosen = {c.file};
    d.SetCurrentImage();
    if (c.width == 0) {
      EXPECT_EQ(Texts(), (std::vector<std::string>{c.message}));
      // A refused file leaves the working frames exactly as they were.
      EXPECT_EQ(d.WorkingFrames(), before);
      continue;
    }
    EXPECT_TRUE(Texts().empty());
    const core::Bitmap* stored = d.WorkingFrames().Get(ImageState::Up, 0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->width, c.width);
    EXPECT_EQ(stored->height, c.height);
    if (c.firstPixel != 0) EXPECT_EQ(stored->pixels[0], c.firstPixel);
  }
}

TEST_F(ButtonPropsTest, AutoFillLoadsAButtonFromAFolder) {
  menu.Object(1).frames.Clear();
  // Files named _u, _a and _d give the Up, Active and Down pictures; _u1 and _u2 give Up animation
  // frames 1 and 2.
  Picture("btn_u.png", 120, 40, 10);
  Picture("btn_a.png", 120, 40, 11);
  Picture("btn_d.png", 120, 40, 12);
  Picture("btn_u1.png", 120, 40, 13);
  Picture("btn_u2.png", 120, 40, 14);
  PutFileBytes(folder.path() / "bad_u.png", {'n', 'o', 't'});
  TfrmPropertiesCls& d = Open(1);
  // An empty choice shows the must-select message and asks for tip 5.
  chosen = {""};
  d.AutoFillClick();
  EXPECT_EQ(Texts(), (std::vector<std::string>{editor::kMustSelectFile}));
  EXPECT_EQ(tips.back(), 5);
  prompter.shown.clear();
  chosen = {folder.Folder() + "btn_u.png"};
  d.AutoFillClick();
  ASSERT_EQ(Texts().size(), 1u);
  // One message lists each file loaded, with lines separated by "\r".
  EXPECT_EQ(Texts()[0],
            "Loaded default up image: btn_u.png\rLoaded default active image: btn_a.png\r"
            "Loaded default down image: btn_d.png\r\r--- Looking for image animation frames "
            "---\rLoaded up animation frame 1: btn_u1.png\rLoaded up animation frame 2: "
            "btn_u2.png\r");
  const core::FrameTable& frames = d.WorkingFrames();
  EXPECT_EQ(frames.CountFrames(ImageState::Up), 3);
  EXPECT_EQ(frames.CountFrames(ImageState::Active), 1);
  EXPECT_EQ(frames.CountFrames(ImageState::Down), 1);
  // The red channel holds tag 14, so Up frame 2 came from btn_u2.png.
  EXPECT_EQ(frames.Get(ImageState::Up, 2)->pixels[0] >> 16 & 0xFF, 14u);
  EXPECT_EQ(d.WidthEdit()->text(), "120");
  EXPECT_EQ(d.LastImageFolder(), folder.Folder());
  // A picture that cannot be read stops AutoFill with its reason; what was loaded stays.
  prompter.shown.clear();
  // The file is not a PNG. The Up frames loaded before stay at 3.
  chosen = {folder.Folder() + "bad_u.png"};
  d.AutoFillClick();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].rfind("The image \"bad_u.png\" could not be read", 0), 0u);
  EXPECT_EQ(d.WorkingFrames().CountFrames(ImageState::Up), 3);
}

TEST_F(ButtonPropsTest, ViewerRetrieveAndHelp) {
  menu.Object(1).command = "\\docs\\guide.pdf";
  menu.Object(1).requiresViewer = 0;
  TfrmPropertiesCls& d = Open(1);
  // Checking the viewer box looks up the default program for the command's file name.
  // viewerProgram is still empty, so no viewer is found.
  d.ViewerCheck()->setChecked(true);  // none registered
  EXPECT_EQ(retrieved, (std::vector<std::string>{"guide.pdf"}));
  EXPECT_EQ(d.ViewerNameEdit()->text(), "No Viewer Found");
  EXPECT_EQ(d.ViewerVersionEdit()->text(), "N/A");
  viewerProgram = "/usr/bin/docviewer";
  d.ViewerOrAboveCheck()->setChecked(true);
  // Retrieve now finds the program and shows the fixture's name and version.
  d.Retrieve_Click();
  EXPECT_EQ(d.ViewerNameEdit()->text(), "Document Viewer");
  EXPECT_EQ(d.ViewerVersionEdit()->text(), "3.8");
  // The Command Information box: No stays, Yes opens the command topic.
  prompter = ScriptedPrompter({MessageAnswer::No, MessageAnswer::Yes});
  // Each click uses the next scripted answer; cmdHelp then opens the general topic.
  d.CommandInformation_Click();
  d.CommandInformation_Click();
  d.cmdHelp_Click();
  EXPECT_EQ(topics,
            (std::vector<std::string>{editor::kHelpButtonCommand, editor::kHelpButtonGeneral}));
  EXPECT_EQ(Texts()[0], editor::kCommandInformation);
  QTest::mouseClick(d.OkButton(), Qt::LeftButton);
  const core::TZVButton& r = d.Record();
  // Unlike the execution boxes, these flags are stored as 1.
  EXPECT_EQ(r.requiresViewer, 1);
  EXPECT_EQ(r.viewerName, "Document Viewer");
  EXPECT_EQ(r.viewerVersion, "3.8");
  EXPECT_EQ(r.viewerOrAbove, 1);
}

}  // namespace
}  // namespace corvale::testing
