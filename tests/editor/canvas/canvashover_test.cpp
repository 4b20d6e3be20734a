#include <QSignalSpy>

#include "canvas_fixture.h"

namespace corvale::testing::canvas {
namespace {

class Hover : public CanvasTest {
 protected:
  void MoveOnto(QWidget* control, QPoint offset = {}) {
    QTest::mouseMove(Canvas().Canvas(), Centre(control) + offset);
  }
  void MoveOntoBackground() { QTest::mouseMove(Canvas().Canvas(), QPoint(460, 180)); }
};

TEST_F(Hover, AButtonUnderThePointerPreviewsItsAccessoryContentOnce) {
  QSignalSpy spy(&Canvas(), &MenuCanvas::hoverObjectChanged);
  MoveOnto(Canvas().ImageButton(1));
  MoveOnto(Canvas().ImageButton(1));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
  EXPECT_EQ(Canvas().HoverObject(), 1);
  EXPECT_EQ(Canvas().AccessoryTextControl()->Tag(), 1);

  // The stored 8 x 4 picture was made for another area size: rendered again at 120 x 80 and
  // shown in the accessory text area.
  const core::PngPicture& accessory = menu_.Object(1).accessoryImage;
  EXPECT_EQ(accessory.width, 120);
  EXPECT_EQ(accessory.height, 80);
  const QImage shown = Canvas().AccessoryTextControl()->Picture().toImage();
  EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            editor::CanvasPngImage(accessory).convertToFormat(QImage::Format_ARGB32_Premultiplied));

  // Its accessory animation frame 0 in the accessory image control, at its own size.
  editor::ImageControl* animation = Canvas().AccessoryImageControl();
  EXPECT_TRUE(animation->isVisible());
  EXPECT_EQ(animation->geometry(), QRect(15, 16, 30, 30));
  const core::Bitmap& frame = Frame(1, ImageState::Accessory, 0);
  EXPECT_EQ(PixelOf(animation, {29, 29}), ScreenPixel(frame, 29, 29));
  EXPECT_EQ(PixelOf(animation, {3, 11}), ScreenPixel(frame, 3, 11));
}

TEST_F(Hover, OnlyButtonsPreviewAndTheBackgroundBringsBackTheDefault) {
  QSignalSpy spy(&Canvas(), &MenuCanvas::hoverObjectChanged);
  struct Step {
    QWidget* control;  // null: the background
    int signalled;     // 0: no signal
    int hover;
  };
  const Step steps[] = {
      {Canvas().WindowButton(2), 2, 2},  // a Windows button
      {Canvas().ImageButton(4), 0, 2},   // a placed image: no preview
      {Canvas().ImageButton(5), 0, 2},   // placed text
      {Canvas().ImageButton(6), 0, 2},   // placed shape
      {Canvas().ImageButton(3), 3, 3},   // a text button
      {nullptr, -1, 0},                  // the background: the menu's default again
      {nullptr, 0, 0},                   // and only once
      {Canvas().ImageButton(3), 3, 3},   // the same button is news again
  };
  for (const Step& step : steps) {
    spy.clear();
    if (step.control != nullptr) {
      MoveOnto(step.control);
    } else {
      MoveOntoBackground();
    }
    const std::string where =
        step.control != nullptr ? step.control->objectName().toStdString() : "background";
    if (step.signalled == 0) {
      EXPECT_EQ(spy.count(), 0) << where;
    } else {
      ASSERT_EQ(spy.count(), 1) << where;
      EXPECT_EQ(spy.at(0).at(0).toInt(), step.signalled) << where;
    }
    EXPECT_EQ(Canvas().HoverObject(), step.hover) << where;
  }
  MoveOntoBackground();
  EXPECT_EQ(PixelOf(Canvas().AccessoryTextControl(), {0, 0}), qRgb(1, 2, 3));
}

TEST_F(Hover, AMarkedOrForgottenPreviewIsMadeAgain) {
  MoveOnto(Canvas().WindowButton(2));
  const core::PngPicture first = menu_.Object(2).accessoryImage;
  // The author changed the text: marked, it is rendered again on the next hover.
  menu_.Object(2).accessoryText = "{\\rtf1\\ansi\\fs40 Changed text that fills the area\\par}";
  Canvas().MarkAccessoryForRendering(2);
  MoveOntoBackground();
  MoveOnto(Canvas().WindowButton(2));
  EXPECT_NE(menu_.Object(2).accessoryImage, first);

  // After the button dialog the same button is news for the status bar again.
  QSignalSpy spy(&Canvas(), &MenuCanvas::hoverObjectChanged);
  Canvas().ForgetHoverObject();
  MoveOnto(Canvas().WindowButton(2), QPoint(3, 2));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 2);

  // The default picture is rendered again only when marked.
  menu_.defaultMenuText = "{\\rtf1\\ansi New default\\par}";
  Canvas().MarkAccessoryForRendering(0);
  MoveOntoBackground();
  EXPECT_EQ(menu_.defaultMenuImage.width, 120);
  EXPECT_EQ(menu_.defaultMenuImage.height, 80);
}

TEST_F(Hover, RemovingTheHoveredButtonShowsTheDefaultAgain) {
  MoveOnto(Canvas().ImageButton(1));
  ASSERT_EQ(Canvas().HoverObject(), 1);
  Canvas().RemoveObjectControls(1);
  EXPECT_EQ(Canvas().HoverObject(), 0);
  EXPECT_EQ(PixelOf(Canvas().AccessoryTextControl(), {0, 0}), qRgb(1, 2, 3));
}

}  // namespace
}  // namespace corvale::testing::canvas
