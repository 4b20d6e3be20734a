// The see-through colour drop-down and the shadow depth drop-down, driven with the mouse.
#include "editor/dialogs/colours/colourrules.h"
#include "editor/dialogs/colours/colours_fixture.h"
#include "editor/dialogs/colours/tfrmclrtranscls.h"
#include "editor/dialogs/colours/tfrmshadowsets.h"

namespace corvale::testing {
namespace {

using editor::TfrmClrTransCls;
using editor::TfrmShadowSets;

class SeeThroughTest : public DropDownTest {
 protected:
  // Seeds colorTarget with 31 so that a test can see a choice reset it. The window is returned
  // after pending events, such as its showing, have been processed.
  TfrmClrTransCls* Open(int transparentIndex, int mode = 1) {
    values.transparentIndex = transparentIndex;
    values.colorTarget = 31;
    TfrmClrTransCls* window =
        editor::OpenSeeThroughDropDown(values, button, mode, [this](int index, QColor colour) {
          delivered.push_back({index, colour.rgb()});
        });
    QCoreApplication::processEvents();
    return window;
  }
};

TEST_F(SeeThroughTest, OpensOnTheMenusRowUnderTheButton) {
  const struct {
    int index;
    int row;
  } cases[] = {{-1, 0}, {9, 1}, {11, 3}, {14, 6}};
  for (const auto& c : cases) {
    QPointer<TfrmClrTransCls> window = Open(c.index);
    EXPECT_EQ(window->HighlightedRow(), c.row) << c.index;
    // The drop-down opens one pixel below the button's bottom-left corner, in global coordinates.
    EXPECT_EQ(window->pos(), button->mapToGlobal(QPoint(0, button->height() + 1)));
    window->close();
    EXPECT_TRUE(Gone(window));
  }
  EXPECT_TRUE(delivered.empty());
}

TEST_F(SeeThroughTest, EachRowDeliversItsIndexAndColour) {
  // Row 0 delivers the palette's Dark colour rather than a fixed one.
  const QRgb workspace = QApplication::palette().color(QPalette::Dark).rgb();
  const struct {
    int row;
    int index;
    QRgb colour;
  } cases[] = {{0, -1, workspace},         {1, 9, qRgb(0, 0, 255)},  {2, 10, qRgb(0, 255, 0)},
               {3, 11, qRgb(0, 255, 255)}, {4, 12, qRgb(255, 0, 0)}, {5, 13, qRgb(255, 0, 255)},
               {6, 14, qRgb(255, 255, 0)}};
  for (const auto& c : cases) {
    delivered.clear();
    // The starting index is chosen so that its row differs from the pressed one: 12 (row 4) when
    // row 3 is pressed, otherwise 11 (row 3), so the highlight must move. Mode 2 is later expected
    // in transparentMode.
    QPointer<TfrmClrTransCls> window = Open(c.row == 3 ? 12 : 11, 2);
    const QPoint middle = TfrmClrTransCls::RowRect(c.row).center();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, middle);
    // Pressing moves the highlight and sets the values; releasing delivers.
    EXPECT_EQ(window->HighlightedRow(), c.row);
    EXPECT_EQ(values.transparentIndex, c.index);
    EXPECT_TRUE(delivered.empty());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, middle);
    ASSERT_EQ(delivered.size(), 1u) << c.row;
    EXPECT_EQ(delivered[0].code, c.index);
    EXPECT_EQ(delivered[0].colour, c.colour) << c.row;
    // Alpha is forced to 0xFF before comparing, so only the RGB part of currentColor is checked.
    EXPECT_EQ(values.currentColor | 0xFF000000u, c.colour);
    // Choosing a row clears the colour target that Open set to 31.
    EXPECT_EQ(values.colorTarget, editor::kNoColourTarget);
    EXPECT_EQ(values.transparentMode, 2);
    EXPECT_TRUE(Gone(window));
  }
}

TEST_F(SeeThroughTest, KeyboardWalksTheRowsAndChooses) {
  // Index 11 starts on row 3, so two Down presses reach row 5, which is index 13, magenta.
  QPointer<TfrmClrTransCls> window = Open(11);  // Cyan
  QTest::keyClick(window, Qt::Key_Down);
  QTest::keyClick(window, Qt::Key_Down);
  EXPECT_EQ(window->HighlightedRow(), 5);
  EXPECT_TRUE(delivered.empty());
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].code, 13);
  EXPECT_EQ(delivered[0].colour, qRgb(255, 0, 255));
  EXPECT_TRUE(Gone(window));

  window = Open(-1);
  QTest::keyClick(window, Qt::Key_Up);  // wraps to Yellow
  EXPECT_EQ(window->HighlightedRow(), 6);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_TRUE(Gone(window));
  // Escape closes without delivering, so the count stays at the single delivery made by Return.
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(SeeThroughTest, LosingTheFocusClosesWithoutAChoice) {
  QPointer<TfrmClrTransCls> window = Open(10);
  // The drop-down must be active first, or activating the owner would not take the focus from it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ActivateOwner();
  EXPECT_TRUE(Gone(window));
  EXPECT_TRUE(delivered.empty());
  // The index seeded by Open is left unchanged because nothing was chosen.
  EXPECT_EQ(values.transparentIndex, 10);
}

class ShadowDropDownTest : public DropDownTest {
 protected:
  TfrmShadowSets* Open(int depth) {
    TfrmShadowSets* window =
        editor::OpenShadowDropDown(button, depth, [this](int chosen) { depths.push_back(chosen); });
    QCoreApplication::processEvents();
    return window;
  }
  std::vector<int> depths;
};

TEST_F(ShadowDropDownTest, FramesTheMenusDepthAndDeliversTheChosenOne) {
  // The chosen depth is two entries past the current one, modulo kMaxShadowDepth + 1, so the last
  // two depths wrap round to 0 and 1.
  for (int current = 0; current <= editor::kMaxShadowDepth; ++current) {
    const int chosen = (current + 2) % (editor::kMaxShadowDepth + 1);
    depths.clear();
    QPointer<TfrmShadowSets> window = Open(current);
    // The window keeps the same 148 by 69 size whatever the depth.
    EXPECT_EQ(window->size(), QSize(148, 69));
    EXPECT_EQ(window->FramedDepth(), current);
    EXPECT_EQ(window->pos(), button->mapToGlobal(QPoint(0, button->height() + 1)));
    const QPoint at = editor::ShadowEntryRect(chosen).center();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(window->FramedDepth(), chosen);
    EXPECT_TRUE(depths.empty());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(depths, std::vector<int>{chosen}) << current;
    EXPECT_TRUE(Gone(window));
  }
}

TEST_F(ShadowDropDownTest, KeyboardWalksTheEntriesAndChooses) {
  QPointer<TfrmShadowSets> window = Open(5);
  QTest::keyClick(window, Qt::Key_Right);  // wraps to "None"
  EXPECT_EQ(window->FramedDepth(), 0);
  QTest::keyClick(window, Qt::Key_Left);
  QTest::keyClick(window, Qt::Key_Left);
  // From 0, the first Left wraps to 5 and the second reaches 4.
  EXPECT_EQ(window->FramedDepth(), 4);
  QTest::keyClick(window, Qt::Key_Space);
  EXPECT_EQ(depths, std::vector<int>{4});
  EXPECT_TRUE(Gone(window));
}

TEST_F(ShadowDropDownTest, ClicksBesideTheEntriesAndFocusLossChangeNothing) {
  QPointer<TfrmShadowSets> window = Open(3);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // Point (1,1) lies outside every entry, so the click neither moves the frame nor delivers
  // anything.
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  EXPECT_EQ(window->FramedDepth(), 3);
  EXPECT_TRUE(depths.empty());
  ActivateOwner();
  EXPECT_TRUE(Gone(window));
  EXPECT_TRUE(depths.empty());
}

}  // namespace
}  // namespace corvale::testing
