/*
 * Tests the edge-rounding slider form. The form shows each slider value in its label at once, but
 * hands a value to its callback only after the slider has rested. When it is closed by OK or by
 * losing focus, it applies any pending value. On Cancel it hands back the value it opened with and
 * then deletes itself. The last test drives the same form from the shape properties dialog and
 * checks that the working record and the preview follow it.
 */
#include "editor/dialogs/objectprops/tform5.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "editor/dialogs/objectprops/objectprops_fixture.h"
#include "editor/dialogs/objectprops/tform2.h"

namespace corvale::editor {
namespace {

TEST(EdgeRoundingTest, TheValueSettlesAfterTheSliderRestsAndCancelRestoresIt) {
  std::vector<int> applied;
  auto* form = new TForm5(20, [&](int value) { applied.push_back(value); });
  form->OpenBelow(nullptr);
  EXPECT_EQ(form->size(), QSize(313, 81));
  EXPECT_EQ(form->TrackBar1()->minimum(), 1);
  EXPECT_EQ(form->TrackBar1()->value(), 20);
  EXPECT_EQ(form->ValueLabel()->text(), "20");
  EXPECT_TRUE(form->ValueLabel()->alignment() & Qt::AlignRight);
  form->TrackBar1()->setValue(30);
  form->TrackBar1()->setValue(45);
  EXPECT_EQ(form->ValueLabel()->text(), "45");
  // Two quick moves within the settle delay give no callback yet.
  EXPECT_TRUE(applied.empty());  // not on every step
  EXPECT_TRUE(QTest::qWaitFor([&] { return !applied.empty(); }, 3000));
  // Only the value the slider rested on, 45, is applied, and 30 is skipped.
  EXPECT_EQ(applied, std::vector<int>{45});
  // The QPointer turns null once the form deletes itself after Cancel.
  QPointer<TForm5> alive(form);
  form->findChild<QPushButton*>("cmdCancel")->click();
  // Cancel re-applies the opening value 20 after the settled 45.
  EXPECT_EQ(applied, (std::vector<int>{45, 20}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));
}

TEST(EdgeRoundingTest, ClosingWhileTheValueSettlesKeepsIt) {
  const struct {
    const char* how;
    std::function<void(TForm5&)> close;
  } cases[] = {{"OK", [](TForm5& f) { f.findChild<QPushButton*>("cmdOK")->click(); }},
               {"losing focus", [](TForm5& f) { f.close(); }}};
  for (const auto& c : cases) {
    std::vector<int> applied;
    auto* form = new TForm5(100, [&](int value) { applied.push_back(value); });
    form->OpenBelow(nullptr);
    EXPECT_EQ(form->TrackBar1()->value(), 100);
    form->TrackBar1()->setValue(7);
    // Closing straight after the move, before the settle delay ends, must still apply 7 exactly
    // once.
    c.close(*form);
    EXPECT_EQ(applied, std::vector<int>{7}) << c.how;
  }
}

TEST(EdgeRoundingTest, TheShapeDialogRedrawsWithTheRoundingAndGetsItBackOnCancel) {
  testing::DialogBench bench;
  auto dialog = bench.Open(testing::NewPlaced(core::ObjectKind::PlacedShape));
  dialog->show();
  const QImage before = dialog->ShapePreview();
  dialog->findChild<QToolButton*>("cmdCornerRounding")->click();
  TForm5* form = dialog->EdgeRounding();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->TrackBar1()->value(), 20);
  form->TrackBar1()->setValue(48);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return dialog->WorkingRecord().shapeParams.cornerRounding == 48; }, 3000));
  EXPECT_NE(dialog->ShapePreview(), before);
  form->cmdCancel_Click();
  EXPECT_EQ(dialog->WorkingRecord().shapeParams.cornerRounding, 20);
  // Cancel restores both the record and the drawn preview to how they were before the form opened.
  EXPECT_EQ(dialog->ShapePreview(), before);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->EdgeRounding() == nullptr; }, 2000));
}

}  // namespace
}  // namespace corvale::editor
