/*
 * Checks how a MenuCanvas turns the fixture menu's objects into child widgets. The tests expect
 * each object to get both a push button and an image control, named from the slot and object
 * numbers and placed at the object's bounds, with only the one that fits its kind shown. A
 * parameter table walks the six kinds and compares sample pixels with the picture each kind should
 * draw. Further tests cover the background and accessory area, the clock labels, freeing and
 * rebuilding controls, a second slot's names, a new slot's layout and the routing of mouse presses
 * to one handler.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <map>

#include "canvas_fixture.h"
#include "core/foundation/cp1252.h"

namespace corvale::testing::canvas {
namespace {

using editor::CanvasItem;
using editor::ImageControl;

// What object n of EveryKindMenu shows, and where its two sample pixels come from.
struct KindCase {
  // Index of the object in the fixture menu; it is also the last three digits of its control
  // names.
  int object;
  // Tooltip expected on whichever control is visible.
  const char* hint;
  // True when the push button, not the image control, should be visible; the pixel check is then
  // skipped.
  bool windowsButton;
  // The picture the image control draws; null for a Windows button.
  QImage (*expected)(const core::TZVMenu& menu, int object);
};

// Converts Up frame `frame` the way the canvas converts frames; the Get result is dereferenced, so
// that frame must exist in the menu.
QImage UpFrame(const core::TZVMenu& menu, int object, int frame) {
  return editor::CanvasFrameImage(*menu.Object(object).frames.Get(ImageState::Up, frame));
}

// Objects 1 to 6, one per kind. The graphical button and the placed image draw Up frames (frame 1
// for the placed image). The text button, placed text and placed shape draw their stored PNG. The
// Windows button has no picture to compare.
const KindCase kKindCases[] = {
    {1, "Graphical Button\n Right-click to edit", false,
     [](const core::TZVMenu& m, int n) { return UpFrame(m, n, 0); }},
    {2, "Windows Button\n Right-click to edit", true, nullptr},
    {3, "Text Button\n Right-click to edit", false,
     [](const core::TZVMenu& m, int n) { return editor::CanvasPngImage(m.Object(n).objectImage); }},
    {4, "Placed Image\n Right-click to edit", false,
     [](const core::TZVMenu& m, int n) { return UpFrame(m, n, 1); }},
    {5, "Placed Text\n Right-click to edit", false,
     [](const core::TZVMenu& m, int n) { return editor::CanvasPngImage(m.Object(n).objectImage); }},
    {6, "Placed Shape\n Right-click to edit", false,
     [](const core::TZVMenu& m, int n) { return editor::CanvasPngImage(m.Object(n).objectImage); }},
};

// Parameterised over kKindCases; gtest builds a new fixture, and with it a new menu and canvas,
// for each instance.
class ObjectControls : public CanvasTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ObjectControls, EachKindGetsNamedPlacedControlsShowingItsPicture) {
  const KindCase& c = GetParam();
  const core::TZVButton& object = menu_.Object(c.object);
  // Names are the prefix, the slot number 003, then the object number padded to three digits:
  // object 4 gives "WinBtn003004" and "ImgBtn003004".
  const QString number = QString::asprintf("003%.3d", c.object);
  auto* winBtn = Canvas().Canvas()->findChild<QPushButton*>(QStringLiteral("WinBtn") + number);
  auto* imgBtn = Canvas().Canvas()->findChild<ImageControl*>(QStringLiteral("ImgBtn") + number);
  ASSERT_NE(winBtn, nullptr);
  ASSERT_NE(imgBtn, nullptr);
  EXPECT_EQ(winBtn, Canvas().WindowButton(c.object));
  EXPECT_EQ(imgBtn, Canvas().ImageButton(c.object));

  // Both controls take the object's left, top, width and height exactly, whether or not they are
  // visible.
  const QRect bounds(object.left, object.top, object.width, object.height);
  EXPECT_EQ(winBtn->geometry(), bounds);
  EXPECT_EQ(imgBtn->geometry(), bounds);
  EXPECT_EQ(winBtn->isVisible(), c.windowsButton);
  EXPECT_EQ(imgBtn->isVisible(), !c.windowsButton);
  // ShownControl must return the visible one of the pair.
  EXPECT_EQ(Canvas().ShownControl(c.object),
            c.windowsButton ? static_cast<QWidget*>(winBtn) : static_cast<QWidget*>(imgBtn));
  EXPECT_EQ(imgBtn->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(winBtn->cursor().shape(), Qt::PointingHandCursor);
  // A Windows button draws its caption, converted from Windows-1252 to UTF-8, so no pixel
  // comparison follows for it.
  if (c.windowsButton) {
    EXPECT_EQ(winBtn->text().toStdString(), core::Cp1252ToUtf8(object.caption));
    EXPECT_EQ(winBtn->toolTip(), QString::fromUtf8(c.hint));
    return;
  }
  EXPECT_EQ(imgBtn->toolTip(), QString::fromUtf8(c.hint));
  const QImage expected = c.expected(menu_, c.object);
  ASSERT_FALSE(expected.isNull());
  // grab renders the control as it is drawn on the offscreen platform.
  const QImage shown = imgBtn->grab().toImage();
  for (const QPoint p : {QPoint(0, 0), QPoint(object.width - 1, object.height - 1),
                         QPoint(object.width / 2, object.height / 3)}) {
    // The grab is opaque, so the expected pixel gets full alpha before comparing. The samples are
    // the top-left corner, the bottom-right corner and a point half across and a third down.
    EXPECT_EQ(shown.pixel(p), expected.pixel(p) | 0xFF000000u) << p.x() << "," << p.y();
  }
}

// The generator names each instance after its object, for example Object3, instead of a running
// index.
INSTANTIATE_TEST_SUITE_P(EveryKind, ObjectControls, ::testing::ValuesIn(kKindCases),
                         [](const auto& test) {
                           return "Object" + std::to_string(test.param.object);
                         });

TEST_F(CanvasTest, TheCanvasTakesTheBackgroundAndTheMenusFixedControls) {
  // The canvas takes the background frame's size, which the fixture gives as kBackgroundWidth x
  // kBackgroundHeight.
  EXPECT_EQ(Canvas().Canvas()->size(), QSize(kBackgroundWidth, kBackgroundHeight));
  EXPECT_EQ(Canvas().BackgroundControl()->geometry(),
            QRect(0, 0, kBackgroundWidth, kBackgroundHeight));
  // The frame around the canvas has an inner area exactly the canvas's size.
  EXPECT_EQ(Canvas().Frame()->contentsRect().size(), Canvas().Canvas()->size());
  const core::Bitmap& background = Frame(0, ImageState::Up, 0);
  const QImage canvas = Canvas().Canvas()->grab().toImage();
  for (const QPoint p :
       {QPoint(0, 0), QPoint(kBackgroundWidth - 1, kBackgroundHeight - 1), QPoint(200, 60)}) {
    // ScreenPixel gives the background pixel as the screen shows it, so it can be compared with
    // the grab.
    EXPECT_EQ(canvas.pixel(p), ScreenPixel(background, p.x(), p.y())) << p.x() << "," << p.y();
  }
  // Object 1 stands on the background.
  EXPECT_EQ(canvas.pixel(10, 120), ScreenPixel(Frame(1, ImageState::Up, 0), 0, 0));

  // The accessory text area at the menu's area, showing the default picture; no animation yet.
  ImageControl* accessoryText = Canvas().AccessoryTextControl();
  // The accessory area takes the menu's rectangle. Tag 0 means it shows the default picture;
  // hovering a button sets the tag to that button's number.
  EXPECT_EQ(accessoryText->geometry(), QRect(300, 20, 120, 80));
  EXPECT_TRUE(accessoryText->isVisible());
  EXPECT_EQ(accessoryText->Tag(), 0);
  // (1, 2, 3) is the same pixel the Hover tests see whenever the default picture is back.
  EXPECT_EQ(PixelOf(accessoryText, {0, 0}), qRgb(1, 2, 3));
  EXPECT_EQ(accessoryText->toolTip(),
            "Accessory Text\n (Shows dynamic button content)\n Right-click to edit.");
  // The animation control stays hidden until a hover, but it is already placed at (15, 16), where
  // a hover shows it.
  EXPECT_FALSE(Canvas().AccessoryImageControl()->isVisible());
  EXPECT_EQ(Canvas().AccessoryImageControl()->pos(), QPoint(15, 16));
}

TEST_F(CanvasTest, ClockLabelsTakeTheirPlacesFontsColourAndVisibility) {
  QLabel* time = Canvas().TimeLabel();
  QLabel* date = Canvas().DateLabel();
  // Clock labels are named with the prefix and the slot number only, without an object number.
  EXPECT_EQ(time, Canvas().Canvas()->findChild<QLabel*>("TimLbl003"));
  EXPECT_EQ(date, Canvas().Canvas()->findChild<QLabel*>("DatLbl003"));
  EXPECT_EQ(time->pos(), QPoint(11, 12));
  EXPECT_EQ(date->pos(), QPoint(13, 14));
  EXPECT_TRUE(time->isVisible());
  // The date label is hidden while the time label shows; both follow the fixture menu's settings.
  EXPECT_FALSE(date->isVisible());
  EXPECT_EQ(time->font().family(), "Tahoma");
  EXPECT_EQ(time->font().pointSize(), 9);
  EXPECT_TRUE(time->font().bold());
  EXPECT_FALSE(time->font().italic());
  EXPECT_EQ(date->font().family(), "Arial");
  EXPECT_TRUE(date->font().italic());
  EXPECT_TRUE(date->font().underline());
  EXPECT_FALSE(date->font().bold());
  for (QLabel* label : {time, date}) {
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 128, 7));
  }
  // Drawn in that colour, as the player draws it, not just told it.
  EXPECT_GT(PixelsNear(time, QColor(255, 128, 7)), 5);
  EXPECT_EQ(PixelsNear(time, Qt::black, 60), 0);
  EXPECT_EQ(time->toolTip(), "Dynamic Time\n (Shows current time)");
  EXPECT_EQ(date->toolTip(), "Dynamic Date\n (Shows current date)");
}

TEST_F(CanvasTest, RemovedControlsAreFreedAndShowMenuLeavesOnlyTheMenusObjects) {
  QPointer<QPushButton> winBtn = Canvas().WindowButton(3);
  QPointer<ImageControl> imgBtn = Canvas().ImageButton(3);
  Canvas().RemoveObjectControls(3);
  EXPECT_EQ(Canvas().WindowButton(3), nullptr);
  EXPECT_EQ(Canvas().ImageButton(3), nullptr);
  EXPECT_EQ(Canvas().Canvas()->findChild<QWidget*>("ImgBtn003003"), nullptr);
  // The canvas stops returning the controls at once, but the widgets are only freed when the
  // posted DeferredDelete events run; only then do the QPointers clear.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(winBtn.isNull());
  EXPECT_TRUE(imgBtn.isNull());
  // Removing the same object again must be harmless once nothing is left.
  Canvas().RemoveObjectControls(3);  // nothing left to free

  // An undo back to three objects: controls of 1..3 only, 1 and 2 kept, 3 built again.
  QPointer<ImageControl> kept = Canvas().ImageButton(1);
  // Going from seven objects to three and calling ShowMenu drops controls 4 to 7 and keeps object
  // 1's existing control (the same pointer). Object 3, removed above, is built again at its
  // record's bounds.
  menu_.SetObjectCount(3);
  Canvas().ShowMenu();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Checks all seven objects of the fixture menu, both by name and through ImageButton.
  for (int n = 1; n <= 7; ++n) {
    const QString name = QString::asprintf("ImgBtn003%.3d", n);
    EXPECT_EQ(Canvas().Canvas()->findChild<QWidget*>(name) != nullptr, n <= 3) << n;
    EXPECT_EQ(Canvas().ImageButton(n) != nullptr, n <= 3) << n;
  }
  EXPECT_EQ(Canvas().ImageButton(1), kept.data());
  EXPECT_EQ(Canvas().ImageButton(3)->geometry(), QRect(130, 120, 43, 23));
}

TEST_F(CanvasTest, ASecondSlotNamesItsControlsWithItsOwnNumber) {
  core::TZVMenu other = EveryKindMenu();
  // Slot 12 is written as "012" in every control name, so slot 3's names must not appear in it.
  MenuCanvas second(12, other);
  second.ShowMenu();
  EXPECT_EQ(second.SlotNumber(), "012");
  EXPECT_NE(second.Canvas()->findChild<QLabel*>("TimLbl012"), nullptr);
  EXPECT_NE(second.Canvas()->findChild<QLabel*>("DatLbl012"), nullptr);
  EXPECT_EQ(second.Canvas()->findChild<QPushButton*>("WinBtn012007"), second.WindowButton(7));
  EXPECT_EQ(second.Canvas()->findChild<QWidget*>("ImgBtn012001"), second.ImageButton(1));
  EXPECT_EQ(second.Canvas()->findChild<QWidget*>("ImgBtn003001"), nullptr);
  // ObjectNumber reads the object number back from a control; a clock label has none and gives -1.
  EXPECT_EQ(MenuCanvas::ObjectNumber(second.ImageButton(7)), 7);
  EXPECT_EQ(MenuCanvas::ObjectNumber(second.TimeLabel()), -1);
}

TEST_F(CanvasTest, ANewSlotStartsWithTheCreationLayout) {
  core::TZVMenu fresh;
  // A default-constructed menu gives the creation layout for the accessory area and both clock
  // labels.
  MenuCanvas page(4, fresh);
  EXPECT_EQ(page.AccessoryTextControl()->geometry(), QRect(40, 40, 200, 100));
  EXPECT_EQ(page.TimeLabel()->pos(), QPoint(20, 200));
  EXPECT_EQ(page.DateLabel()->pos(), QPoint(95, 200));
  EXPECT_EQ(page.TimeLabel()->font().family(), "Arial");

  // A new object gets its start; the page shows it.
  fresh.objects[0].frames.Set(ImageState::Up, 0, menus::SolidPicture(300, 250, 0));
  fresh.SetObjectCount(1);
  // InitNewObject fills the new record; the test expects caption "Button 1" and bounds (16, 16) at
  // 97 x 25.
  editor::InitNewObject(fresh.Object(1), 1, 16);
  page.ShowMenu();
  EXPECT_EQ(page.Canvas()->size(), QSize(300, 250));
  EXPECT_EQ(fresh.Object(1).caption, "Button 1");
  EXPECT_EQ(page.ImageButton(1)->geometry(), QRect(16, 16, 97, 25));
  // isVisibleTo is measured against the canvas, because the page itself is never shown.
  EXPECT_TRUE(page.ImageButton(1)->isVisibleTo(page.Canvas()));

  // The spare record has controls too, hidden while it holds no object.
  page.CreateObjectControls(editor::kSpareObject);
  EXPECT_EQ(page.Canvas()->findChild<QWidget*>("ImgBtn004201"), page.ImageButton(201));
  ASSERT_NE(page.WindowButton(201), nullptr);
  EXPECT_FALSE(page.WindowButton(201)->isVisibleTo(page.Canvas()));
  EXPECT_FALSE(page.ImageButton(201)->isVisibleTo(page.Canvas()));
  EXPECT_EQ(page.WindowButton(202), nullptr);
}

// Every mouse event of the canvas reaches the one handler with what it landed on.
TEST_F(CanvasTest, MouseEventsReachTheHandlerWithTheItemTheyLandedOn) {
  std::vector<std::pair<CanvasItem::Kind, int>> seen;
  // The handler consumes only presses by returning true; it lets the releases through.
  Canvas().SetMouseHandler([&seen](const CanvasItem& item, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) seen.emplace_back(item.kind, item.object);
    return event->type() == QEvent::MouseButtonPress;
  });
  // Every item that is not an object reports object number 0.
  const struct {
    QWidget* control;
    CanvasItem::Kind kind;
    int object;
  } cases[] = {
      {Canvas().ImageButton(4), CanvasItem::Kind::Object, 4},
      {Canvas().WindowButton(2), CanvasItem::Kind::Object, 2},
      {Canvas().BackgroundControl(), CanvasItem::Kind::Background, 0},
      {Canvas().AccessoryTextControl(), CanvasItem::Kind::AccessoryText, 0},
      {Canvas().TimeLabel(), CanvasItem::Kind::TimeLabel, 0},
  };
  for (const auto& c : cases) {
    seen.clear();
    // The press lands 2 pixels in from the control's top-left corner.
    QTest::mousePress(c.control, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(seen.size(), 1u) << c.control->objectName().toStdString();
    EXPECT_EQ(seen[0].first, c.kind);
    EXPECT_EQ(seen[0].second, c.object);
    // The release is sent so that no control stays pressed for the next case.
    QTest::mouseRelease(c.control, Qt::LeftButton, {}, QPoint(2, 2));
  }
  // Consumed: the push button never saw the press, so it is not down.
  EXPECT_FALSE(Canvas().WindowButton(2)->isDown());
}

}  // namespace
// A pixmap's cacheKey identifies the picture shown, so an unchanged key means ShowMenu(true) did
// not set a new picture for that record.
TEST_F(CanvasTest, ShowingTheMenuAgainAfterAnUndoShowsEveryChangedRecordAndNoOther) {
  std::map<int, qint64> shownBefore;
  for (int n = 1; n <= menu_.objectCount; ++n) {
    shownBefore[n] = Canvas().ImageButton(n)->Picture().cacheKey();
  }
  // An undo reads the whole menu back: equal records in new memory, a few of them changed.
  core::TZVMenu restored = menu_;
  restored.Object(1).left += 5;
  restored.Object(2).caption = "Undone";
  restored.Object(5).objectImage =
      menus::SolidPng(menu_.Object(5).width, menu_.Object(5).height, 200, 10, 20);
  restored.timeFont.size = 14;
  // Every record moves to new memory, so ShowMenu(true) must compare contents. Objects 1, 2 and 5
  // and the time font differ; objects 3, 4, 6 and 7 do not.
  menu_ = std::move(restored);
  Canvas().ShowMenu(true);

  EXPECT_EQ(Canvas().ImageButton(1)->x(), menu_.Object(1).left);
  EXPECT_EQ(Canvas().WindowButton(2)->text(), "Undone");
  EXPECT_NE(Canvas().ImageButton(5)->Picture().cacheKey(), shownBefore[5]);
  // The new stored picture is solid (200, 10, 20), so any pixel of the control shows that colour.
  EXPECT_EQ(PixelOf(Canvas().ImageButton(5), {2, 2}), qRgb(200, 10, 20));
  EXPECT_EQ(Canvas().TimeLabel()->font().pointSize(), 14);
  for (int n : {3, 4, 6, 7}) {
    EXPECT_EQ(Canvas().ImageButton(n)->Picture().cacheKey(), shownBefore[n]) << n;
  }

  // A frame shown for a moment (a mark) is taken back even when the record is unchanged.
  Canvas().SetObjectFrame(1, 1);
  ASSERT_EQ(Canvas().ImageButton(1)->Tag(), 1);
  Canvas().ShowMenu(true);
  // Showing the menu again returns the control to frame 0.
  EXPECT_EQ(Canvas().ImageButton(1)->Tag(), 0);
}

}  // namespace corvale::testing::canvas
