#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <memory>

#include "editor/canvas/menucanvas.h"
#include "support/menu_fixtures.h"

// A menu of every kind, saved with the writer and read back as the editor reads it, shown on a
// canvas off screen.
namespace corvale::testing::canvas {

using core::ImageState;
using core::ObjectKind;
using editor::MenuCanvas;

inline constexpr int kBackgroundWidth = 480;
inline constexpr int kBackgroundHeight = 200;

// Objects 1..6 are one of each kind in kind order, 7 is a Windows exit button; all sit in one
// row below the accessory area, none overlapping. The accessory area lies on the background.
inline core::TZVMenu EveryKindMenu() {
  core::TZVMenu built = menus::MakeEveryKindMenu();
  built.objects[0].frames.Set(ImageState::Up, 0,
                              menus::GradientPicture(kBackgroundWidth, kBackgroundHeight, 41));
  for (int n = 1; n <= built.objectCount; ++n) {
    built.Object(n).left = 10 + 60 * (n - 1);
    built.Object(n).top = 120;
  }
  core::TZVMenu read;
  core::MenuReadReport report;
  const bool accepted =
      menus::LoadMenuBytes(menus::SaveMenuBytes(built), read, core::MenuReadOptions{}, report);
  EXPECT_TRUE(accepted);
  return read;
}

// A frame pixel as the screen shows it (opaque).
inline QRgb ScreenPixel(const core::Bitmap& frame, int x, int y) {
  return frame.At(x, y) | 0xFF000000u;
}

inline QRgb PixelOf(QWidget* control, QPoint point) {
  return control->grab().toImage().pixel(point);
}

inline QPoint Centre(const QWidget* control) { return control->geometry().center(); }

// Opaque pixels of what a control draws that lie within `tolerance` of colour in each channel.
inline int PixelsNear(QWidget* control, QColor colour, int tolerance = 40) {
  const QImage drawn = control->grab().toImage();
  int near = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      if (c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
          std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance) {
        ++near;
      }
    }
  }
  return near;
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_ = EveryKindMenu();
    canvas_ = std::make_unique<MenuCanvas>(3, menu_);
    canvas_->resize(700, 400);
    canvas_->ShowMenu();
    canvas_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas_.get()));
  }

  MenuCanvas& Canvas() { return *canvas_; }
  const core::Bitmap& Frame(int object, ImageState state, int frame) const {
    return *menu_.Object(object).frames.Get(state, frame);
  }

  core::TZVMenu menu_;
  std::unique_ptr<MenuCanvas> canvas_;
};

}  // namespace corvale::testing::canvas
