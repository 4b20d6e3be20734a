// The background wizard: its settings and defaults, pages, live drawing, photos, Finish and
// Cancel, and the preview window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include "core/graphics/background.h"
#include "core/graphics/scaling.h"
#include "editor/dialogs/menuprops/menupictures.h"
#include "editor/dialogs/menuprops/modal_helpers.h"
#include "editor/dialogs/menuprops/tfrmbackwizcls.h"
#include "editor/dialogs/menuprops/tfrmsampbackcls.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::testing {
namespace {

using editor::TfrmBackWizCls;

// Each test gets a fresh, shown wizard, so visibility checks are meaningful. Its picture chooser
// is replaced by a lambda that counts openings and returns chosenFile, so no real dialog opens.
class BackgroundWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages the wizard shows land in prompter.shown, where tests count them.
    wizard = std::make_unique<TfrmBackWizCls>(nullptr, prompter);
    // chosenFile is read when the chooser is called, so tests can set it after SetUp.
    wizard->SetPictureChooser([this](QWidget*) {
      ++chooserOpened;
      return chosenFile;
    });
    wizard->show();
  }

  template <typename T>
  T* Control(const char* name) const {
    // Controls are found by object name; a missing one is reported with that name.
    T* control = wizard->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void Check(const char* radio) { Control<QRadioButton>(radio)->setChecked(true); }
  // From the start page, two Next presses reach the third page, the banner page.
  void ToBannerPage() {
    wizard->cmdNext_Click();
    wizard->cmdNext_Click();
  }
  // The picture the generator makes from the wizard's settings and title.
  core::Bitmap GeneratorPicture(core::PhotoState& photo, const core::PhotoScaler& scale) const {
    // Rebuilds the expected picture from the wizard's settings, title text and font through the
    // generator itself, apart from the wizard's own drawing path.
    return core::RenderBackground(
        wizard->Settings(), photo, scale,
        editor::WizardTitle(Control<QLineEdit>("Text1")->text(), wizard->TitleFont()));
  }
  QString WritePhoto(const char* name, int width, int height, const char* format) {
    QImage photo(width, height, QImage::Format_RGB32);
    // A gradient with an XOR pattern gives every pixel its own value, so different scaling
    // routines give visibly different results.
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < width; ++x)
        row[x] = qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 255);
    }
    const QString path = QString::fromStdString((folder.path() / name).string());
    // Quality 90 matters only for the JPEG photos.
    EXPECT_TRUE(photo.save(path, format, 90));
    return path;
  }

  ScratchFolder folder;
  ScriptedPrompter prompter;
  // Held by pointer so a second SetUp call can replace the wizard with a new one.
  std::unique_ptr<TfrmBackWizCls> wizard;
  QString chosenFile;
  int chooserOpened = 0;
};

TEST_F(BackgroundWizardTest, OpensWithTheDesignedDefaults) {
  const core::BackgroundSettings s = wizard->Settings();
  // d holds the struct's own defaults, for the fields the wizard leaves as they are.
  const core::BackgroundSettings d;
  EXPECT_EQ(s.width, 440);
  EXPECT_EQ(s.height, 320);
  EXPECT_EQ(s.lockAspectRatio, d.lockAspectRatio);
  EXPECT_EQ(s.highQualityScaling, false);
  EXPECT_EQ(s.backgroundKind, core::BackgroundKind::kGradient);
  EXPECT_EQ(s.singleColour, d.singleColour);
  EXPECT_EQ(s.gradientStart, (core::RgbColour{252, 252, 254}));
  EXPECT_EQ(s.gradientEnd, (core::RgbColour{242, 239, 221}));
  EXPECT_EQ(s.gradientDirection, core::GradientDirection::kVertical);
  EXPECT_EQ(s.borderKind, core::BorderKind::kRounded);
  EXPECT_EQ(s.borderThickness, 6);
  EXPECT_EQ(s.titleAlignment, core::TitleAlignment::kLeft);
  EXPECT_EQ(s.titleColour, (core::RgbColour{255, 255, 255}));
  EXPECT_FALSE(s.titleShadow);
  EXPECT_EQ(s.shadowDepth, 1);
  EXPECT_EQ(s.bannerKind, core::BannerKind::kGradient);
  EXPECT_EQ(s.bannerColour, (core::RgbColour{0, 102, 204}));
  EXPECT_EQ(s.bannerStart, (core::RgbColour{0, 153, 255}));
  EXPECT_EQ(s.bannerEnd, (core::RgbColour{180, 226, 255}));
  EXPECT_EQ(s.bannerDirection, core::BannerDirection::kHorizontal);
  EXPECT_FALSE(s.fadeToBackground);
  EXPECT_FALSE(s.bannerBorder);
  EXPECT_EQ(s.bannerBorderColour, (core::RgbColour{51, 51, 102}));
  EXPECT_FALSE(s.createBox);
  EXPECT_EQ(s.bannerBorderThickness, 1);
  EXPECT_EQ(Control<QComboBox>("Combo2")->currentText(), "18");
  EXPECT_TRUE(Control<QRadioButton>("Option1001")->isChecked());
  // Lock and quality belong to photos.
  EXPECT_FALSE(Control<QCheckBox>("CheckBox2")->isEnabled());
  // Checking Option2000 is what enables the photo-only boxes.
  Check("Option2000");
  EXPECT_TRUE(Control<QCheckBox>("CheckBox2")->isEnabled());
  EXPECT_TRUE(Control<QCheckBox>("CheckBox3")->isEnabled());
}

TEST_F(BackgroundWizardTest, SlidersKeepTheirRangesAndShowTheirValues) {
  struct Case {
    const char* slider;
    const char* label;
    int low, high, largeStep;
  };
  // low and high are each slider's range and largeStep its page step.
  const Case cases[] = {{"HScroll1000", "Label3000", 60, 800, 40},
                        {"HScroll1001", "Label3001", 40, 600, 40},
                        {"ScrollBar1", "Label4", 1, 30, 4},
                        {"ScrollBar2", "Label7", 1, 8, 1},
                        {"HScroll2", "Label5", 1, 8, 1}};
  for (const Case& c : cases) {
    QScrollBar* bar = Control<QScrollBar>(c.slider);
    EXPECT_EQ(bar->minimum(), c.low) << c.slider;
    EXPECT_EQ(bar->maximum(), c.high) << c.slider;
    EXPECT_EQ(bar->pageStep(), c.largeStep) << c.slider;
    // A value past the maximum is clamped, and the label shows the clamped value: HScroll1000 set
    // to 900 reads 800.
    bar->setValue(c.high + 100);
    EXPECT_EQ(Control<QLabel>(c.label)->text().toInt(), c.high) << c.label;
  }
}

TEST_F(BackgroundWizardTest, PagesAndTheirButtons) {
  auto* caption = Control<QLabel>("lblCaption");
  auto* back = Control<QPushButton>("cmdBack");
  auto* next = Control<QPushButton>("cmdNext");
  struct Step {
    void (TfrmBackWizCls::*press)();
    const char* caption;
    bool backEnabled;
    const char* nextText;
  };
  // The first step presses nothing and checks the opening state; the last page's Next reads
  // "&Finish".
  const Step steps[] = {{nullptr, " Start ", false, "&Next >"},
                        {&TfrmBackWizCls::cmdNext_Click, " Background ", true, "&Next >"},
                        {&TfrmBackWizCls::cmdNext_Click, " Banner ", true, "&Finish"},
                        {&TfrmBackWizCls::cmdBack_Click, " Background ", true, "&Next >"},
                        {&TfrmBackWizCls::cmdBack_Click, " Start ", false, "&Next >"}};
  for (const Step& step : steps) {
    // Calls the member function held in the table on the wizard.
    if (step.press != nullptr) ((*wizard).*step.press)();
    EXPECT_EQ(caption->text().toStdString(), step.caption);
    EXPECT_EQ(back->isEnabled(), step.backEnabled) << step.caption;
    EXPECT_EQ(next->text().toStdString(), step.nextText) << step.caption;
  }
  // Nothing is drawn on the start page.
  Control<QScrollBar>("ScrollBar1")->setValue(9);
  // Two ticks are enough to draw a settled change on the other pages, so zero renders proves the
  // start page draws nothing.
  wizard->Timer2_Timer();
  wizard->Timer2_Timer();
  EXPECT_EQ(wizard->BackdropRenders(), 0);
  EXPECT_FALSE(wizard->Preview()->isVisible());
}

TEST_F(BackgroundWizardTest, FinishHandsOverThePictureTheGeneratorMakes) {
  ToBannerPage();
  Check("Option3001");  // bevelled border
  Control<QScrollBar>("ScrollBar1")->setValue(9);
  // Index 0 of Combo1000 maps to kDiagonalLeftToRight, as checked below.
  Control<QComboBox>("Combo1000")->setCurrentIndex(0);  // diagonal
  Control<QLineEdit>("Text1")->setText("Welcome");
  Check("Option4001");
  Control<QToolButton>("ToolButton1")->setChecked(true);
  Control<QToolButton>("ToolButton4")->setChecked(true);
  Control<QScrollBar>("ScrollBar2")->setValue(3);
  Check("Option6001");
  Control<QCheckBox>("Check1")->setChecked(true);
  Control<QScrollBar>("HScroll2")->setValue(2);
  wizard->cmdNext_Click();  // Finish

  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  ASSERT_TRUE(wizard->Picture().has_value());
  core::PhotoState photo;
  // No photo is involved, so an empty PhotoState and no scaler reproduce the picture.
  const core::Bitmap expected = GeneratorPicture(photo, nullptr);
  EXPECT_EQ(*wizard->Picture(), expected);
  EXPECT_EQ(wizard->Picture()->width, 440);
  // The controls reached the settings the picture was made from.
  const core::BackgroundSettings s = wizard->Settings();
  EXPECT_EQ(s.borderKind, core::BorderKind::kBevelled);
  EXPECT_EQ(s.borderThickness, 9);
  EXPECT_EQ(s.gradientDirection, core::GradientDirection::kDiagonalLeftToRight);
  EXPECT_EQ(s.titleAlignment, core::TitleAlignment::kCenter);
  EXPECT_TRUE(s.titleShadow);
  EXPECT_EQ(s.shadowDepth, 3);
  EXPECT_TRUE(s.bannerBorder);
  EXPECT_TRUE(s.createBox);
  EXPECT_EQ(s.bannerBorderThickness, 2);
  EXPECT_TRUE(wizard->TitleFont().bold());
  // The title is on it: the banner's row through the text holds the title colour.
  const core::Bitmap& picture = *wizard->Picture();
  // Same settings and capital height but no title text; if the two pictures match, the title was
  // not drawn.
  const core::Bitmap untitled = [&] {
    core::PhotoState none;
    return core::RenderBackdrop(s, none, nullptr,
                                editor::WizardTitle("Welcome", wizard->TitleFont()).capitalHeight)
        .picture;
  }();
  EXPECT_NE(picture, untitled);
}

TEST_F(BackgroundWizardTest, CancelHandsOverNothingAndClosesThePreviewAtOnce) {
  wizard->cmdNext_Click();
  // Forces a drawing so the preview is showing before Cancel.
  wizard->RenderNow();
  ASSERT_TRUE(wizard->Preview()->isVisible());
  wizard->cmdCancel_Click();
  EXPECT_EQ(wizard->result(), QDialog::Rejected);
  EXPECT_FALSE(wizard->Picture().has_value());
  EXPECT_FALSE(wizard->Preview()->isVisible());
}

TEST_F(BackgroundWizardTest, ThePreviewIsABorderlessWindowAtTheTopLeftShowingThePicture) {
  wizard->cmdNext_Click();
  // The size sliders set both the picture and the preview window: 300 by 200 at (10, 10).
  Control<QScrollBar>("HScroll1000")->setValue(300);
  Control<QScrollBar>("HScroll1001")->setValue(200);
  // Drawn on the tick after the sliders came to rest, not while they move.
  wizard->Timer2_Timer();
  EXPECT_EQ(wizard->BackdropRenders(), 0);
  wizard->Timer2_Timer();
  EXPECT_EQ(wizard->BackdropRenders(), 1);
  editor::TfrmSampBackCls* preview = wizard->Preview();
  ASSERT_TRUE(preview->isVisible());
  EXPECT_TRUE(preview->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(preview->geometry(), QRect(10, 10, 300, 200));
  EXPECT_EQ(preview->Picture(), editor::menuprops::ImageOfBitmap(wizard->Working()));
  // Nothing changed: the next ticks draw nothing.
  wizard->Timer2_Timer();
  EXPECT_EQ(wizard->BackdropRenders(), 1);
}

TEST_F(BackgroundWizardTest, ATitleAloneIsDrawnOnTheSameBackdropUnlessItHasAShadow) {
  ToBannerPage();
  wizard->RenderNow();
  const int renders = wizard->BackdropRenders();
  const core::Bitmap before = wizard->Working();
  auto* text = Control<QLineEdit>("Text1");
  text->setText("Products");
  // A title change alone is drawn over the cached backdrop, so the render count stays the same
  // while the picture still equals the generator's.
  wizard->Timer2_Timer();
  wizard->Timer2_Timer();
  EXPECT_EQ(wizard->BackdropRenders(), renders);
  EXPECT_NE(wizard->Working(), before);
  core::PhotoState photo;
  EXPECT_EQ(wizard->Working(), GeneratorPicture(photo, nullptr));

  // Turning on the shadow forces full redraws: one for the shadow's tick and one for the text
  // change, hence renders + 2.
  Control<QToolButton>("ToolButton4")->setChecked(true);
  wizard->Timer2_Timer();
  text->setText("Products and more");
  wizard->Timer2_Timer();
  // The shadow's own tick and the text's both draw everything.
  EXPECT_EQ(wizard->BackdropRenders(), renders + 2);
  EXPECT_EQ(wizard->Working(), GeneratorPicture(photo, nullptr));
}

TEST_F(BackgroundWizardTest, SwatchesTakeDeliveredColoursAndChooseWhatTheyColour) {
  wizard->cmdNext_Click();
  struct Case {
    int swatch;
    const char* selects;  // nullptr: the title colour selects nothing
  };
  // Maps each swatch index to the radio button its click selects; swatches 0 and 7 pick different
  // options, for example.
  const Case cases[] = {{0, "Option2001"}, {1, "Option2002"}, {2, "Option2002"}, {3, nullptr},
                        {4, "Option5002"}, {5, "Option5001"}, {6, "Option5002"}, {7, "Option6001"}};
  for (const Case& c : cases) {
    Check("Option2000");
    Check("Option5000");
    Check("Option6000");
    // The chooser is closed with no colour, so the click only switches the radio buttons; the
    // colour then arrives through DeliverColour with code -100 minus the index.
    CloseNextModal();  // the colour chooser, left without a colour
    wizard->SwatchClick(c.swatch);
    if (c.selects != nullptr) {
      EXPECT_TRUE(Control<QRadioButton>(c.selects)->isChecked()) << c.swatch;
    } else {
      EXPECT_TRUE(Control<QRadioButton>("Option2000")->isChecked());
      EXPECT_TRUE(Control<QRadioButton>("Option5000")->isChecked());
    }
    // Red is 10 + index so each setting shows its source: swatch 2 gives gradientEnd red 12, and
    // swatch 7 gives bannerBorderColour red 17.
    const QColor colour(10 + c.swatch, 20, 30);
    wizard->DeliverColour(-100 - c.swatch, colour);
    EXPECT_EQ(wizard->SwatchColour(c.swatch), colour) << c.swatch;
  }
  const core::BackgroundSettings s = wizard->Settings();
  EXPECT_EQ(s.singleColour, (core::RgbColour{10, 20, 30}));
  EXPECT_EQ(s.gradientEnd, (core::RgbColour{12, 20, 30}));
  EXPECT_EQ(s.titleColour, (core::RgbColour{13, 20, 30}));
  EXPECT_EQ(s.bannerBorderColour, (core::RgbColour{17, 20, 30}));
  // Codes of other controls are not the wizard's.
  wizard->DeliverColour(-205, Qt::red);
  wizard->DeliverColour(-108, Qt::red);
  for (int i = 0; i < editor::kWizardSwatches; ++i) EXPECT_NE(wizard->SwatchColour(i), Qt::red);
}

TEST_F(BackgroundWizardTest, FadingDisablesTheEndColourAndGivesItBackAfterwards) {
  // Code -106 is swatch 6, the banner end colour.
  wizard->DeliverColour(-106, QColor(1, 2, 3));
  auto* fade = Control<QCheckBox>("CheckBox1");
  auto* end = Control<QToolButton>("pnlColor006");
  fade->setChecked(true);
  EXPECT_FALSE(end->isEnabled());
  // While fading, the swatch shows the plain button colour; the chosen colour comes back once
  // fading is off.
  EXPECT_EQ(wizard->SwatchColour(6), wizard->palette().color(QPalette::Button));
  EXPECT_TRUE(wizard->Settings().fadeToBackground);
  fade->setChecked(false);
  EXPECT_TRUE(end->isEnabled());
  EXPECT_EQ(wizard->SwatchColour(6), QColor(1, 2, 3));
  EXPECT_EQ(wizard->Settings().bannerEnd, (core::RgbColour{1, 2, 3}));
}

TEST_F(BackgroundWizardTest, ALockedPhotoSetsTheSizeAndTheSlidersFollowItsShape) {
  // A 2:1 photo with the lock on fills the 800 maximum width, so the height is 400; then a width
  // of 300 gives a height of 150, and a height of 100 gives a width of 200.
  chosenFile = WritePhoto("wide.png", 1000, 500, "PNG");
  wizard->cmdNext_Click();
  wizard->cmdBrowse_Click();
  EXPECT_TRUE(Control<QRadioButton>("Option2000")->isChecked());
  EXPECT_EQ(Control<QLineEdit>("Edit1")->text(), chosenFile);
  wizard->RenderNow();
  EXPECT_EQ(Control<QScrollBar>("HScroll1000")->value(), 800);
  EXPECT_EQ(Control<QScrollBar>("HScroll1001")->value(), 400);
  EXPECT_EQ(wizard->Working().width, 800);
  EXPECT_EQ(wizard->Working().height, 400);
  Control<QScrollBar>("HScroll1000")->setValue(300);
  EXPECT_EQ(Control<QScrollBar>("HScroll1001")->value(), 150);
  Control<QScrollBar>("HScroll1001")->setValue(100);
  EXPECT_EQ(Control<QScrollBar>("HScroll1000")->value(), 200);
}

TEST_F(BackgroundWizardTest, HighQualityPhotosAreScaledSmoothlyOnFinish) {
  // A camera-sized photo; previewed with the fast routine, finished with the smooth one.
  chosenFile = WritePhoto("camera.jpg", 4000, 3000, "JPEG");
  ToBannerPage();
  Check("Option2000");
  Control<QLineEdit>("Edit1")->setText(chosenFile);
  Check("Option3000");
  Check("Option5000");
  wizard->RenderNow();
  const core::Bitmap fast = wizard->Working();
  Control<QCheckBox>("CheckBox3")->setChecked(true);
  wizard->cmdNext_Click();
  ASSERT_TRUE(wizard->Picture().has_value());

  const core::Bitmap source = editor::menuprops::ReadPictureFile(chosenFile).picture;
  core::Scaler scaler;
  core::Bitmap smooth;
  // The expected result is the source scaled smoothly to 800 by 600, which is a quarter of 4000 by
  // 3000 and keeps the 4:3 shape.
  scaler.ScaleSmooth(source, smooth, 800, true, 600);
  EXPECT_EQ(*wizard->Picture(), smooth);
  EXPECT_NE(*wizard->Picture(), fast);
}

TEST_F(BackgroundWizardTest, AMissingOrUnreadablePhotoShowsThePlainColour) {
  // Four bytes that no image reader can take.
  PutFileBytes(folder.path() / "broken.jpg", {1, 2, 3, 4});
  const QString broken = QString::fromStdString((folder.path() / "broken.jpg").string());
  wizard->cmdNext_Click();
  Check("Option2000");
  Check("Option3000");
  for (const QString& file : {QString("/nowhere/photo.jpg"), broken}) {
    prompter.shown.clear();
    Control<QLineEdit>("Edit1")->setText(file);
    wizard->RenderNow();
    // The pixel at column 5, row 100 must hold the plain colour, not photo pixels.
    EXPECT_EQ(wizard->Working().At(5, 100), core::PixelValue(236, 233, 216)) << file.toStdString();
    // A file that is there but cannot be read is reported; a missing one is not.
    EXPECT_EQ(prompter.shown.size(), file == broken ? 1u : 0u) << file.toStdString();
  }
}

TEST_F(BackgroundWizardTest, TheAuthorsOwnPictureSkipsThePages) {
  struct Case {
    QString file;
    bool picture;
    std::size_t messages;
  };
  // A BMP header cut short: present but unreadable, so exactly one message is expected.
  PutFileBytes(folder.path() / "bad.bmp", {'B', 'M', 0, 0});
  // Three cases: a readable picture, a chooser left empty (no picture, no message) and an
  // unreadable file (one message).
  const Case cases[] = {{WritePhoto("own.png", 120, 90, "PNG"), true, 0},
                        {QString(), false, 0},
                        {QString::fromStdString((folder.path() / "bad.bmp").string()), false, 1}};
  for (const Case& c : cases) {
    // Calling SetUp again gives each case a fresh wizard with a fresh chooser hook.
    SetUp();
    chosenFile = c.file;
    prompter.shown.clear();
    // With Option1000 checked, Next on the start page opens the chooser and closes the wizard
    // accepted, drawing nothing.
    Check("Option1000");
    wizard->cmdNext_Click();
    EXPECT_EQ(chooserOpened, 1);
    chooserOpened = 0;
    EXPECT_EQ(wizard->result(), QDialog::Accepted) << c.file.toStdString();
    EXPECT_EQ(wizard->Picture().has_value(), c.picture) << c.file.toStdString();
    if (c.picture) {
      EXPECT_EQ(wizard->Picture()->width, 120);
    }
    EXPECT_EQ(prompter.shown.size(), c.messages);
    EXPECT_EQ(wizard->BackdropRenders(), 0);
  }
}

}  // namespace
}  // namespace corvale::testing
