// The menu properties dialog: loading and storing every field, the background toolbar, the
// see-through colour, the failure messages and the new-menu opening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/foundation/cp1252.h"
#include "core/foundation/utils.h"
#include "editor/dialogs/menuprops/menupictures.h"
#include "editor/dialogs/menuprops/modal_helpers.h"
#include "editor/dialogs/menuprops/tfrmformpropscls.h"
#include "richtext/richedit.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::testing {
namespace {

using editor::MenuProperties;
using editor::TfrmFormPropsCls;

// The RTF of a short text as the dialog's editor writes it.
std::string RichText(const QString& text) {
  // Builds the RTF through the same GetRichText call the dialog uses, so expected strings match
  // what the dialog stores byte for byte.
  QTextEdit edit;
  edit.setPlainText(text);
  return richtext::GetRichText(edit);
}

// Every property is set away from its default, so a field that the dialog fails to load or store
// shows up as a difference.
core::TZVMenu SampleMenu() {
  core::TZVMenu menu = menus::MakeMenu(10);
  // The UTF-8 é is converted to a single Windows-1252 byte, and the dialog has to show it as é
  // again when it loads the title.
  menu.title = core::Utf8ToCp1252("Caf\xc3\xa9 Menu").value();
  menu.animateCaption = 1;
  menu.screenPosition = 7;
  menu.animationRate = 250;
  menu.builtInSounds = 0;
  menu.transparentColour = 12;
  menu.defaultMenuText = RichText("Choose an item");
  return menu;
}

class MenuPropertiesTest : public ::testing::Test {
 protected:
  // Opens the dialog wired to the fixture. Tips go into tips and messages go to the scripted
  // prompter. The file choosers return pictureFile and saveName, so leaving either one empty
  // behaves like cancelling the file dialog. The dialog is shown so that visibility and focus work
  // as they do in use.
  std::unique_ptr<TfrmFormPropsCls> Open(const core::TZVMenu& menu, bool creating = false) {
    editor::PropertiesContext context;
    context.showTip = [this](int tip) { tips.push_back(tip); };
    editor::MenuPropertiesOptions options;
    options.prompter = &prompter;
    options.creatingNewMenu = creating;
    options.choosePicture = [this](QWidget*) { return pictureFile; };
    options.chooseSaveName = [this](QWidget*) { return saveName; };
    auto dialog = std::make_unique<TfrmFormPropsCls>(context, menu, options);
    dialog->show();
    return dialog;
  }
  template <typename T>
  static T* Control(const TfrmFormPropsCls& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QString Path(const char* name) const {
    return QString::fromStdString((folder.path() / name).string());
  }

  ScratchFolder folder;
  ScriptedPrompter prompter;
  std::vector<int> tips;
  QString pictureFile;
  QString saveName;
};

TEST_F(MenuPropertiesTest, OpensWithTheMenusValuesAndOkGivesThemBackUnchanged) {
  const core::TZVMenu menu = SampleMenu();
  auto dialog = Open(menu);
  EXPECT_EQ(dialog->windowTitle(), "Menu Properties");
  EXPECT_EQ(Control<QLineEdit>(*dialog, "Text1")->text(), QString::fromUtf8("Caf\xc3\xa9 Menu"));
  EXPECT_TRUE(Control<QCheckBox>(*dialog, "chkAnimate")->isChecked());
  EXPECT_TRUE(Control<QRadioButton>(*dialog, "optPosition007")->isChecked());
  EXPECT_EQ(Control<QLabel>(*dialog, "lblPosition")->text(), "Middle Bottom Left");
  EXPECT_EQ(Control<QLineEdit>(*dialog, "txtRate")->text(), "250");
  EXPECT_FALSE(Control<QCheckBox>(*dialog, "chkSounds")->isChecked());
  EXPECT_EQ(Control<QTextEdit>(*dialog, "RichEdit1")->toPlainText(), "Choose an item");
  EXPECT_EQ(dialog->TransparentIndex(), 12);
  EXPECT_EQ(dialog->Background(), *menu.Background());

  dialog->cmdOK_Click();
  ASSERT_TRUE(dialog->Result().has_value());
  // OK builds the region string from the background and see-through index 12, so the expected
  // value is rebuilt the same way rather than taken from the menu.
  MenuProperties expected = editor::MenuPropertiesOf(menu);
  expected.regionString = core::BuildRegionString(*menu.Background(), 12);
  EXPECT_EQ(*dialog->Result(), expected);
  // A valid menu confirmed unchanged raises no message at all.
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MenuPropertiesTest, OkStoresWhatTheAuthorChanged) {
  auto dialog = Open(SampleMenu());
  Control<QLineEdit>(*dialog, "Text1")->setText("Install Centre");
  Control<QCheckBox>(*dialog, "chkAnimate")->setChecked(false);
  Control<QRadioButton>(*dialog, "optPosition004")->setChecked(true);
  EXPECT_EQ(Control<QLabel>(*dialog, "lblPosition")->text(), "Bottom Right Corner");
  Control<QLineEdit>(*dialog, "txtRate")->setText("40");
  Control<QCheckBox>(*dialog, "chkSounds")->setChecked(true);
  Control<QTextEdit>(*dialog, "RichEdit1")->setPlainText("Welcome");
  // Index -1 clears the see-through colour. With no see-through colour, the stored region string
  // is the literal "NULL" (see the check further down).
  dialog->TakeTransparentIndex(-1);
  const core::Bitmap picture = menus::GradientPicture(300, 200, 5);
  dialog->TakeBackground(picture);
  dialog->cmdOK_Click();

  ASSERT_TRUE(dialog->Result().has_value());
  const MenuProperties& result = *dialog->Result();
  EXPECT_EQ(result.title, "Install Centre");
  EXPECT_EQ(result.animateCaption, 0);
  EXPECT_EQ(result.screenPosition, 4);
  EXPECT_EQ(result.animationRate, 40);
  EXPECT_EQ(result.builtInSounds, 1);
  EXPECT_EQ(result.defaultMenuText, RichText("Welcome"));
  EXPECT_EQ(result.transparentColour, -1);
  EXPECT_EQ(result.background, picture);
  EXPECT_EQ(result.regionString, "NULL");

  core::TZVMenu menu = SampleMenu();
  // Applying the result to a fresh menu and reading it back must give the same properties, so no
  // field is lost when it is stored.
  editor::ApplyMenuProperties(menu, result);
  EXPECT_EQ(editor::MenuPropertiesOf(menu), result);
}

// With index 0 the swatch is drawn in the workspace colour (the palette's Dark role), sampled at
// the centre of a 40 x 16 icon. OK keeps 0 and does not turn it into -1.
TEST_F(MenuPropertiesTest, NoSeeThroughColourShowsTheWorkspaceColourAndStaysNone) {
  core::TZVMenu menu = SampleMenu();
  menu.transparentColour = 0;
  auto dialog = Open(menu);
  const QColor shown = Control<QToolButton>(*dialog, "pnlTransparent")
                           ->icon()
                           .pixmap(QSize(40, 16))
                           .toImage()
                           .pixelColor(20, 8);
  EXPECT_EQ(shown.rgb(), dialog->palette().color(QPalette::Dark).rgb());
  dialog->cmdOK_Click();
  ASSERT_TRUE(dialog->Result().has_value());
  EXPECT_EQ(dialog->Result()->transparentColour, 0);
}

TEST_F(MenuPropertiesTest, ThePreviewShowsWhatTheSeeThroughColourCutsAway) {
  // Green holes (index 10) in a picture that fits the preview unscaled.
  core::TZVMenu menu = SampleMenu();
  const core::Bitmap holes = menus::BackgroundWithHoles(200, 100, 10, 0, 6, 7);
  menu.Object(0).frames.Set(core::ImageState::Up, 0, holes);
  menu.transparentColour = 0;
  auto dialog = Open(menu);
  // A 200 x 100 picture fits the box unscaled, at ((463-200)/2, (207-100)/2), which truncates to
  // (131, 53). Preview pixels therefore map one to one onto picture pixels.
  const QRect place = editor::menuprops::PreviewPlacement({200, 100}, {463, 207});
  const auto shown = [&](int x, int y) {
    return dialog->PreviewImage().pixel(place.x() + x, place.y() + y);
  };
  int hole = -1;
  int solid = -1;
  // Finds the first hole pixel and the first solid pixel, where index i stands for x = i % 200 and
  // y = i / 200.
  for (int i = 0; i < 200 * 100; ++i) {
    const bool clear = holes.pixels[static_cast<std::size_t>(i)] == menus::SeeThroughPixel(10);
    if (clear && hole < 0) hole = i;
    if (!clear && solid < 0) solid = i;
  }
  ASSERT_GE(hole, 0);
  ASSERT_GE(solid, 0);
  const int hx = hole % 200;
  const int hy = hole / 200;
  // With no see-through colour a hole shows its own colour. Once index 10 is chosen the preview
  // redraws it differently, while solid pixels stay as they are.
  EXPECT_EQ(shown(hx, hy) & 0xFFFFFFu, menus::SeeThroughPixel(10));
  dialog->TakeTransparentIndex(10);
  EXPECT_NE(shown(hx, hy) & 0xFFFFFFu, menus::SeeThroughPixel(10));
  EXPECT_EQ(shown(solid % 200, solid / 200) & 0xFFFFFFu,
            holes.pixels[static_cast<std::size_t>(solid)]);
  dialog->cmdOK_Click();
  ASSERT_TRUE(dialog->Result().has_value());
  EXPECT_EQ(dialog->Result()->transparentColour, 10);
  // The stored region is built from the picture and index 10, the same inputs used here.
  EXPECT_EQ(dialog->Result()->regionString, core::BuildRegionString(holes, 10));
}

// Whichever answer is given, the question is asked once, no result is produced and the dialog
// stays open. Only Yes opens the wizard, which the test then rejects.
TEST_F(MenuPropertiesTest, OkWithoutABackgroundAsksAndStaysOpen) {
  core::TZVMenu menu = SampleMenu();
  menu.Object(0).frames.Clear();
  auto dialog = Open(menu);
  EXPECT_EQ(Control<QLabel>(*dialog, "picBack")->text(), "(Image not set)");
  for (core::MessageAnswer answer :
       {core::MessageAnswer::No, core::MessageAnswer::Cancel, core::MessageAnswer::Yes}) {
    prompter.shown.clear();
    prompter.Answer(answer);
    bool wizardOpened = false;
    if (answer == core::MessageAnswer::Yes) {
      // The watcher has to be set up before the click, because the wizard runs modally inside
      // cmdOK_Click and the timer fires inside the wizard's own loop.
      WhenModal<QDialog>(
          [&](QDialog* wizard) {
            wizardOpened = true;
            wizard->reject();
          },
          "frmBackWiz");
    }
    dialog->cmdOK_Click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, editor::kNoBackgroundQuestion);
    EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Information);
    EXPECT_EQ(prompter.shown[0].buttons, core::MessageButtons::YesNoCancel);
    EXPECT_EQ(wizardOpened, answer == core::MessageAnswer::Yes);
    EXPECT_FALSE(dialog->Result().has_value());
    EXPECT_TRUE(dialog->isVisible());
  }
}

TEST_F(MenuPropertiesTest, ACaptionOutsideWindows1252IsRefusedAndNothingIsStored) {
  auto dialog = Open(SampleMenu());
  // The ü exists in Windows-1252 but the arrow does not. So the caption is refused as a whole and
  // nothing is stored.
  Control<QLineEdit>(*dialog, "Text1")
      ->setText(QString::fromUtf8("Men\xc3\xbc \xe2\x86\x92 Start"));
  dialog->cmdOK_Click();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, editor::kCaptionNotCp1252);
  EXPECT_FALSE(dialog->Result().has_value());
  EXPECT_TRUE(dialog->isVisible());
}

// On losing focus, text that is not an integer, such as letters, an empty field, "12.5" or a value
// too large to accept, is replaced by 100. A negative integer stays as typed.
TEST_F(MenuPropertiesTest, AnAnimationRateThatIsNotANumberBecomes100) {
  auto dialog = Open(SampleMenu());
  auto* rate = Control<QLineEdit>(*dialog, "txtRate");
  const std::pair<const char*, const char*> cases[] = {{"abc", "100"},  {"", "100"},
                                                       {"12.5", "100"}, {"99999999999", "100"},
                                                       {"75", "75"},    {"-5", "-5"}};
  for (const auto& [typed, kept] : cases) {
    rate->setFocus();
    rate->setText(QString::fromLatin1(typed));
    // Focus is moved away first, so the lost-focus handler runs the way it does in use.
    Control<QLineEdit>(*dialog, "Text1")->setFocus();
    dialog->txtRate_LostFocus();
    EXPECT_EQ(rate->text().toStdString(), kept) << typed;
  }
  // OK applies the same rule even without a focus change, so "xyz" is stored as 100.
  rate->setText("xyz");
  dialog->cmdOK_Click();
  ASSERT_TRUE(dialog->Result().has_value());
  EXPECT_EQ(dialog->Result()->animationRate, 100);
}

TEST_F(MenuPropertiesTest, OpenLoadsAPictureOrRefusesItLeavingTheBackground) {
  const core::TZVMenu menu = SampleMenu();
  auto dialog = Open(menu);
  ASSERT_TRUE(QImage(10000, 3, QImage::Format_RGB32).save(Path("huge.png"), "PNG"));
  PutFileBytes(folder.path() / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0});
  // Each case is refused for a different reason: 10000 wide is over the size limit, broken.jpg
  // holds only the start of a JPEG, and absent.bmp does not exist. Each gives one error message
  // and keeps the old background.
  for (const char* refused : {"huge.png", "broken.jpg", "absent.bmp"}) {
    prompter.shown.clear();
    pictureFile = Path(refused);
    dialog->OpenPicture();
    ASSERT_EQ(prompter.shown.size(), 1u) << refused;
    EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Error);
    EXPECT_EQ(dialog->Background(), *menu.Background()) << refused;
  }
  // A picture larger than the preview is shown scaled and kept at full size.
  QImage photo(1200, 300, QImage::Format_RGB32);
  photo.fill(qRgb(10, 200, 30));
  ASSERT_TRUE(photo.save(Path("photo.jpg"), "JPEG"));
  pictureFile = Path("photo.jpg");
  prompter.shown.clear();
  dialog->OpenPicture();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(dialog->Background().width, 1200);
  EXPECT_EQ(dialog->Background().height, 300);
  // The box scales the 1200 x 300 photo by 463/1200, giving 463 x 115.75, which truncates to 115.
  // The top is then (207-115)/2 = 46, so pixel (2, 2) lies outside the picture and shows the Dark
  // colour.
  const QRect place = editor::menuprops::PreviewPlacement({1200, 300}, {463, 207});
  EXPECT_EQ(place.size(), QSize(463, 115));
  // JPEG shifts colours slightly, so the green value is checked within 3.
  EXPECT_NEAR(qGreen(dialog->PreviewImage().pixel(place.center())), 200, 3);
  EXPECT_EQ(dialog->PreviewImage().pixel(2, 2), dialog->palette().color(QPalette::Dark).rgb());
  // Cancelling the file dialog changes nothing.
  pictureFile.clear();
  dialog->OpenPicture();
  EXPECT_EQ(dialog->Background().width, 1200);
}

TEST_F(MenuPropertiesTest, SaveWritesABmpUnderTheDesignedNameAndAsksBeforeReplacing) {
  core::TZVMenu empty = SampleMenu();
  empty.Object(0).frames.Clear();
  auto none = Open(empty);
  saveName = Path("nothing.bmp");
  none->SavePicture();
  none->CopyPicture();
  // With no background, Save and Copy both report "No image to copy.", and no file is written.
  ASSERT_EQ(prompter.Texts(), (std::vector<std::string>{"No image to copy.", "No image to copy."}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "nothing.bmp"));

  const core::TZVMenu menu = SampleMenu();
  auto dialog = Open(menu);
  saveName = Path("picture.jpg");
  prompter.shown.clear();
  // The chosen name picture.jpg is saved as picture.bmp. A file that does not exist yet is written
  // without a question.
  dialog->SavePicture();
  EXPECT_TRUE(prompter.shown.empty());
  const QImage written(Path("picture.bmp"), "BMP");
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(editor::menuprops::BitmapOfImage(written), *menu.Background());

  // Replacing: only Yes writes.
  const core::Bitmap other = menus::GradientPicture(20, 10, 9);
  dialog->TakeBackground(other);
  // Replacing an existing file raises a warning naming the full path. No and Cancel leave the
  // first picture in place, and only the final Yes writes the new one.
  for (core::MessageAnswer answer :
       {core::MessageAnswer::No, core::MessageAnswer::Cancel, core::MessageAnswer::Yes}) {
    prompter.shown.clear();
    prompter.Answer(answer);
    dialog->SavePicture();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Are you sure you wish to overwrite the existing " +
                                          Path("picture.bmp").toStdString() + " image?");
    EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Warning);
    const bool replaced =
        editor::menuprops::BitmapOfImage(QImage(Path("picture.bmp"), "BMP")) == other;
    EXPECT_EQ(replaced, answer == core::MessageAnswer::Yes);
  }
  // A folder that is not there: told, nothing written.
  prompter.shown.clear();
  // A path inside a folder that does not exist gives one error message.
  saveName = Path("no-such-folder/x.bmp");
  dialog->SavePicture();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Error);
}

TEST_F(MenuPropertiesTest, CopyAndPasteGoThroughTheClipboard) {
  const core::TZVMenu menu = SampleMenu();
  auto dialog = Open(menu);
  // Copy puts the background on the system clipboard, and Paste takes an image from it at full
  // size.
  dialog->CopyPicture();
  EXPECT_EQ(editor::menuprops::BitmapOfImage(QApplication::clipboard()->image()),
            *menu.Background());
  const core::Bitmap pasted = menus::GradientPicture(64, 48, 3);
  QApplication::clipboard()->setImage(editor::menuprops::ImageOfBitmap(pasted));
  dialog->PastePicture();
  EXPECT_EQ(dialog->Background(), pasted);
  // Text on the clipboard is no picture; a picture too large is refused.
  QApplication::clipboard()->setText("not a picture");
  // Text on the clipboard is ignored silently. The single message counted below comes from the
  // over-tall image, whose error cites the 9999 limit.
  dialog->PastePicture();
  EXPECT_EQ(dialog->Background(), pasted);
  QApplication::clipboard()->setImage(QImage(2, 10001, QImage::Format_RGB32));
  dialog->PastePicture();
  EXPECT_EQ(dialog->Background(), pasted);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("9999"), std::string::npos);
}

TEST_F(MenuPropertiesTest, FormattingWithoutASelectionAppliesToAllTheText) {
  auto dialog = Open(SampleMenu());
  auto* text = Control<QTextEdit>(*dialog, "RichEdit1");
  text->setPlainText("First line\nSecond line");
  auto* size = Control<QComboBox>(*dialog, "cmbSize");
  // Letters cannot be typed as a size; a number is applied to every character.
  size->lineEdit()->clear();
  // The size box rejects letters, so only "20" is entered and Return applies it.
  QTest::keyClicks(size->lineEdit(), "abc");
  EXPECT_TRUE(size->lineEdit()->text().isEmpty());
  QTest::keyClicks(size->lineEdit(), "20");
  QTest::keyClick(size->lineEdit(), Qt::Key_Return);
  Control<QToolButton>(*dialog, "cmdBold")->click();
  // With nothing selected, size and bold apply to the whole text. Position 1 lies in the first
  // line and 15 in the second, since "First line\n" is 11 characters long.
  EXPECT_FALSE(text->textCursor().hasSelection());
  for (int position : {1, 15}) {
    QTextCursor cursor(text->document());
    cursor.setPosition(position);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 20) << position;
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << position;
  }
  dialog->cmdOK_Click();
  ASSERT_TRUE(dialog->Result().has_value());
  // RTF stores font size in half points, so 20 points is written as \fs40.
  EXPECT_NE(dialog->Result()->defaultMenuText.find("\\fs40"), std::string::npos)
      << dialog->Result()->defaultMenuText;
}

TEST_F(MenuPropertiesTest, CancelGivesNothing) {
  auto dialog = Open(SampleMenu());
  Control<QLineEdit>(*dialog, "Text1")->setText("changed");
  // Rejecting gives no result even after an edit, and Cancelled reports it.
  dialog->reject();
  EXPECT_FALSE(dialog->Result().has_value());
  EXPECT_TRUE(dialog->Cancelled());
}

TEST_F(MenuPropertiesTest, TheEditorBackgroundFollowsTheTextColour) {
  struct Case {
    const char* rtf;
    QColor background;
  };
  // Yellow text (255, 255, 0) gets a black editor background, and navy text (0, 0, 128) gets a
  // white one.
  const Case cases[] = {
      {R"({\rtf1\ansi{\colortbl;\red255\green255\blue0;}\cf1 Light\par})", Qt::black},
      {R"({\rtf1\ansi{\colortbl;\red0\green0\blue128;}\cf1 Dark\par})", Qt::white},
  };
  for (const Case& c : cases) {
    core::TZVMenu menu = SampleMenu();
    menu.defaultMenuText = c.rtf;
    auto dialog = Open(menu);
    EXPECT_EQ(dialog->EditorBackground(), c.background) << c.rtf;
  }
}

TEST_F(MenuPropertiesTest, ANewMenuShowsTheTipAndOpensTheWizardOnTop) {
  core::TZVMenu menu;
  editor::PropertiesContext context;
  context.showTip = [this](int tip) { tips.push_back(tip); };
  editor::MenuPropertiesOptions options;
  options.prompter = &prompter;
  options.creatingNewMenu = true;
  // This dialog is created for a new, empty menu and is not shown yet; Run drives everything.
  TfrmFormPropsCls dialog(context, menu, options);
  // The wizard comes up over the dialog at once; Finish hands its picture over.
  QWidget* wizardParent = nullptr;
  // The watchers must be set up before Run, because Run blocks. Three clicks on Next reach Finish.
  // The properties dialog only becomes the modal window after the wizard closes, so its watcher is
  // set up inside the wizard's one.
  WhenModal<QDialog>(
      [&](QDialog* wizard) {
        wizardParent = wizard->parentWidget();
        auto* next = wizard->findChild<QPushButton*>("cmdNext");
        ASSERT_NE(next, nullptr);
        for (int page = 0; page < 3; ++page) next->click();
        WhenModal<TfrmFormPropsCls>(
            [](TfrmFormPropsCls* properties) { properties->cmdOK_Click(); });
      },
      "frmBackWiz");
  const std::optional<MenuProperties> result = dialog.Run();
  // Run shows the menu properties tip once and parents the wizard on the dialog. The wizard's
  // Finish fills in the title "My Menu" and a 440 x 320 background.
  EXPECT_EQ(tips, std::vector<int>{editor::kMenuPropertiesTip});
  EXPECT_EQ(wizardParent, &dialog);
  EXPECT_EQ(Control<QLineEdit>(dialog, "Text1")->text(), "My Menu");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->title, "My Menu");
  EXPECT_EQ(result->background.width, 440);
  EXPECT_EQ(result->background.height, 320);
}

}  // namespace
}  // namespace corvale::testing
