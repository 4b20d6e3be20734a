// A menu laid out through the real dialog: a picture, a styled text and a shape from a preset
// with new rounding, kept as a user preset across a restart; saved with the menu writer, read
// back by `corvale info` and drawn again by `corvale rerender` to the same pixels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "core/formats/menufile.h"
#include "editor/dialogs/objectprops/objectprops_fixture.h"
#include "editor/dialogs/objectprops/tform5.h"
#include "pictures/pictures.h"

namespace corvale::editor {
namespace {

using core::ImageState;
using core::ObjectKind;
using testing::DialogBench;
using testing::NewPlaced;

// Arms a poll that clicks OK once the dialog is modal, then runs it. A missing result fails the
// test but still returns a default object, so the flow can go on.
core::TZVButton Confirm(TForm2& dialog) {
  testing::WhenModal<TForm2>([](TForm2& d) { d.findChild<QPushButton*>("cmdOK")->click(); });
  auto result = dialog.Run();
  EXPECT_TRUE(result.has_value());
  return result.value_or(core::TZVButton{});
}

// Keys arrive one at a time, so each partial number passes through the dialog's handlers, as when
// a user types.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Runs the tool at the CORVALE_TOOL path for up to a minute. A non-zero exit fails the test with
// the tool's error output, and the standard output is returned either way.
QByteArray RunTool(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral(CORVALE_TOOL), arguments);
  EXPECT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  return tool.readAllStandardOutput();
}

// A failed read fails the test and returns whatever the loader had filled in.
core::TZVMenu ReadMenu(const std::filesystem::path& file) {
  core::TZVMenu menu;
  core::MenuReadReport report;
  EXPECT_TRUE(testing::menus::LoadMenuBytes(testing::FileBytes(file), menu, {}, report));
  return menu;
}

// Brings both sides to RGBA8888, so stored and redrawn pictures compare pixel by pixel.
QImage Pixels(const core::PngPicture& picture) {
  return pictures::PngImage(picture).convertToFormat(QImage::Format_RGBA8888);
}

TEST(ObjectPropsFlowTest, AMenuLaidOutInTheDialogSavesAndRedrawsAsTheEditorDrewIt) {
  DialogBench bench;
  core::TZVMenu& menu = bench.menu;
  menu.SetObjectCount(0);

  // A picture, resized with the aspect lock and scaled smoothly on OK.
  const auto photo = bench.Picture("photo.png", 240, 160, "PNG");
  auto image = bench.Open(NewPlaced(ObjectKind::PlacedImage));
  ASSERT_TRUE(image->LoadImageFile(QString::fromStdString(photo.string())));
  // With the aspect lock on, width 120 on the 240 x 160 photo gives height 80, as the info check
  // expects.
  Type(image->findChild<QLineEdit*>("txtWidth"), "120");
  // Frame 1 is scaled on OK with the session's routine, and this flow relies on the smooth one.
  ASSERT_TRUE(bench.session.highQualityScaling);
  menu.objects.push_back(Confirm(*image));

  // A text in bold, 14 points.
  auto text = bench.Open(NewPlaced(ObjectKind::PlacedText));
  auto* edit = text->findChild<QTextEdit*>("RichEdit1");
  edit->selectAll();
  QTest::keyClicks(edit, "Corvale menus");
  text->findChild<QToolButton*>("cmdBold")->click();
  text->findChild<QComboBox*>("cboSize")->setCurrentText("14");
  menu.objects.push_back(Confirm(*text));

  // A shape from the third "Professional" preset, its rounding changed in Edge Rounding,
  // saved as a user preset.
  auto shape = bench.Open(NewPlaced(ObjectKind::PlacedShape));
  shape->show();
  QTest::mouseClick(shape->findChild<QLabel*>("PresetImg003"), Qt::LeftButton);
  shape->findChild<QToolButton*>("cmdCornerRounding")->click();
  ASSERT_NE(shape->EdgeRounding(), nullptr);
  // Rounding 33 replaces the preset's own and must come back last among the saved shapeParams.
  shape->EdgeRounding()->TrackBar1()->setValue(33);
  shape->EdgeRounding()->findChild<QPushButton*>("cmdOK")->click();
  // Index 2 is the user range, stored as range 3, so Add Preset writes its list file rather than a
  // built-in range.
  shape->cboRange_Change(2);
  shape->findChild<QComboBox*>("cboRange")->setCurrentIndex(2);
  shape->findChild<QToolButton*>("cmdAddPreset")->click();
  const core::TZVButton shaped = Confirm(*shape);
  menu.objects.push_back(shaped);
  menu.SetObjectCount(3);
  for (int n = 1; n <= 3; ++n) menu.Object(n).left = menu.Object(n).top = 10 * n;

  // The editor starts again: a fresh run's settings, the user range from its file.
  {
    // A fresh session over the same presets folder: the one preset can only come from the file
    // written by Add Preset.
    ObjectPropsSession restarted;
    restarted.presetRange = 3;
    ObjectPropsEnvironment environment;
    environment.menu = &menu;
    environment.presetsFolder = bench.Presets();
    TForm2 again(NewPlaced(ObjectKind::PlacedShape), environment, restarted, bench.prompter);
    ASSERT_EQ(again.Presets().size(), 1u);
    EXPECT_EQ(again.Presets()[0].shape.cornerRounding, 33);
    // Preset numbers are 1-based; choosing this one must restore the exact shape values kept on
    // OK.
    again.PresetImg_Click(1);
    EXPECT_EQ(again.WorkingRecord().shapeParams, shaped.shapeParams);
  }

  core::SilentPrompter silent;
  core::MenuStream stream(silent, "Test");
  ASSERT_TRUE(core::WriteMenuFile(stream, menu, {}, bench.folder.Folder(), "laid.mnu"));
  const auto saved = bench.folder.path() / "laid.mnu";

  const QJsonObject info =
      QJsonDocument::fromJson(RunTool({"info", QString::fromStdString(saved.string())})).object();
  const QJsonArray objects = info["objects"].toArray();
  ASSERT_EQ(objects.size(), 3);
  // In push order: image, text, shape. The text and shape keep the size NewPlaced gave them.
  const struct {
    int kind, width, height;
  } expected[] = {{3, 120, 80}, {4, 250, 100}, {5, 250, 100}};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject object = objects[i].toObject();
    EXPECT_EQ(object["kind"].toInt(), expected[i].kind) << i;
    EXPECT_EQ(object["width"].toInt(), expected[i].width) << i;
    EXPECT_EQ(object["height"].toInt(), expected[i].height) << i;
  }
  const ShapePreset third = BuiltInPresets(1)[2];
  const QJsonArray values = objects[2].toObject()["shapeParams"].toArray();
  // The third built-in preset's values in the order the info tool lists them, with the Edge
  // Rounding value last.
  const QJsonArray want{third.shape.shapeType,
                        third.shape.lineThickness,
                        third.shape.lineColour,
                        third.shape.fillStyle,
                        third.shape.fillColour,
                        third.shape.gradientColour,
                        33};
  EXPECT_EQ(values, want);
  const QString rtf = objects[1].toObject()["accessoryText"].toString();
  EXPECT_TRUE(rtf.contains("Corvale menus")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\b")) << rtf.toStdString();
  // RTF counts sizes in half points, so 14 points appear as fs28.
  EXPECT_TRUE(rtf.contains("\\fs28")) << rtf.toStdString();

  const core::TZVMenu stored = ReadMenu(saved);
  // Frame 1 holds the picture scaled on OK, so its width is the chosen 120, not the photo's 240.
  EXPECT_EQ(stored.Object(1).frames.Get(ImageState::Up, 1)->width, 120);
  const auto redrawn = bench.folder.path() / "redrawn.mnu";
  RunTool({"rerender", QString::fromStdString(saved.string()), "-o",
           QString::fromStdString(redrawn.string())});
  const core::TZVMenu again = ReadMenu(redrawn);
  // For the text and the shape, rerender must give the very pixels the editor stored.
  for (int n : {2, 3}) {
    const QImage editor = Pixels(stored.Object(n).objectImage);
    ASSERT_FALSE(editor.isNull()) << n;
    EXPECT_EQ(Pixels(again.Object(n).objectImage), editor) << n;
  }
}

}  // namespace
}  // namespace corvale::editor
