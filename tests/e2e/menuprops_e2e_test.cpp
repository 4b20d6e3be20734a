// A menu from nothing on the framed editor under Xvfb and openbox, made as a user makes it with
// keys and clicks: the start dialog's new menu, the Background Wizard (a gradient, a bevelled
// border, a title banner), Menu Properties (caption, scrolling caption, screen position, the
// see-through colour from its drop-down), the canvas, Save As; the saved menu read back and
// drawn by the real `corvale` tool. And a photo background scaled with High Quality Scaling.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPainter>
#include <string>

#include "core/foundation/bitmap.h"
#include "core/graphics/scaling.h"
#include "e2e/editor_walk.h"

namespace corvale::testing::e2e {
namespace {

constexpr const char* kStartTitle = "Autorun Corvale - Start";
constexpr const char* kWizardTitle = "Background Wizard";
constexpr const char* kPropertiesTitle = "Menu Properties";
// The monitor on which the position buttons sit, and the wizard's preview's place.
constexpr QRgb kMonitorBlue = 0x3A6EA5;
constexpr int kPreviewLeft = 10;
constexpr int kPreviewTop = 10;

QRgb Rgb(QRgb pixel) { return pixel & 0xFFFFFFu; }

// The bounding box of the screen's pixels of this colour.
QRect AreaOfColour(const QImage& screen, QRgb colour) {
  QRect area;
  for (int y = 0; y < screen.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    for (int x = 0; x < screen.width(); ++x) {
      if (Rgb(row[x]) == colour) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

// Where on the screen the picture is shown, one picture pixel to a screen pixel at any pixel
// ratio: three of its rows matched at a few places. Nothing when not found.
std::optional<QPoint> FindPicture(const QImage& screen, const QImage& picture) {
  const int w = picture.width();
  const int h = picture.height();
  const QRgb first = Rgb(picture.pixel(0, 0));
  for (int y = 0; y + h <= screen.height(); ++y) {
    for (int x = 0; x + w <= screen.width(); ++x) {
      if (Rgb(screen.pixel(x, y)) != first) continue;
      bool same = true;
      for (int row : {0, h / 3, h - 1}) {
        for (int i = 0; i < w && same; i += std::max(1, w / 24)) {
          same = Rgb(screen.pixel(x + i, y + row)) == Rgb(picture.pixel(i, row));
        }
      }
      if (same) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// Pixels of the picture that differ from the screen's at `origin`, outside `skip`.
int Differing(const QImage& screen, QPoint origin, const QImage& picture, const QRect& skip,
              QRect* where = nullptr, int* compared = nullptr) {
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (skip.contains(x, y)) continue;
      const QPoint at = origin + QPoint(x, y);
      if (!screen.rect().contains(at)) continue;
      if (compared != nullptr) ++*compared;
      if (Rgb(screen.pixel(at)) != Rgb(picture.pixel(x, y))) {
        ++differing;
        if (where != nullptr) *where |= QRect(x, y, 1, 1);
      }
    }
  }
  return differing;
}

core::Bitmap BitmapOf(const QImage& image) {
  const QImage flat = image.convertToFormat(QImage::Format_RGB32);
  core::Bitmap bitmap(flat.width(), flat.height());
  for (int y = 0; y < flat.height(); ++y) {
    for (int x = 0; x < flat.width(); ++x) bitmap.At(x, y) = Rgb(flat.pixel(x, y));
  }
  return bitmap;
}

class MenuPropertiesWalk : public EditorWalk {
 protected:
  // The start dialog's "Create a new menu." with its OK; the wizard comes up over Menu
  // Properties.
  void NewMenuFromStartDialog() {
    StartEditor({});
    if (HasFatalFailure()) return;
    Focus(kStartTitle);
    Shot("menuprops-01-start");
    Keys("alt+o");
    ASSERT_NE(Window(kPropertiesTitle), 0u);
    ASSERT_NE(Focus(kWizardTitle), 0u);
  }
  // A colour of the palette drop-down that a swatch opened: palette swatch `number` (1..35,
  // five to a column) clicked.
  void PickPaletteColour(int number) {
    const unsigned long dropDown = Window("Colors");
    ASSERT_NE(dropDown, 0u);
    const QRect area = Geometry(dropDown);
    const int r = ScreenRatio();
    const int column = (number - 1) / 5;
    const int row = (number - 1) % 5;
    ClickAt(area.topLeft() + QPoint(3 + column * 22 + 9, 3 + row * 19 + 8) * r);
    EXPECT_TRUE(WindowGone("Colors"));
  }
  // The first menu creation wizard after a new menu's properties: "Complete menu creation
  // wizard now." and OK.
  void CompleteMenuWizard() {
    ASSERT_NE(Focus(" Menu Creation Wizard"), 0u);
    Keys("Down Return");
    ASSERT_TRUE(WindowGone(" Menu Creation Wizard"));
  }
  void SaveAs(const fs::path& menu) {
    Activate(mainWindow_);
    Keys("ctrl+s");
    AnswerFileDialog("Save Menu As...", menu);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(menu); })) << "nothing saved";
    Pause(500);
  }
};

TEST_F(MenuPropertiesWalk, ANewMenuThroughTheWizardAndPropertiesIsShownSavedAndReadBack) {
  NewMenuFromStartDialog();
  if (HasFatalFailure()) return;
  const int r = ScreenRatio();

  // Background: a horizontal gradient from the palette's red, a bevelled border.
  Keys("alt+n");
  Keys("Tab End");            // the direction: the last, Horizontal
  Keys("Tab Tab Tab space");  // the gradient's first colour opens its drop-down
  PickPaletteColour(3);       // 255, 0, 0
  if (HasFatalFailure()) return;
  Focus(kWizardTitle);
  Keys("Tab Tab Right Tab");  // the border: Bevelled
  Shot("menuprops-02-background");
  // Banner: the title centred with a drop shadow, the banner gradient, a single banner border.
  Keys("alt+n");
  Keys("Tab Tab Tab");
  Type("Product Disc");
  Keys("Tab Right Tab Tab Tab Tab Tab Tab space");
  Keys("Tab Tab Tab Tab Tab Tab Tab Tab Right");
  // The window manager may have placed the dialogs over the preview window at the top left:
  // they step aside to its right while it is looked at (focus stays where it is).
  const unsigned long propertiesWindow = Window(kPropertiesTitle);
  const QRect propertiesPlace = Geometry(propertiesWindow);
  for (const unsigned long window : {propertiesWindow, Window(kWizardTitle)}) {
    XDoTool({"windowmove", "--sync", QString::number(window),
             QString::number((kPreviewLeft + 450) * r), QString::number(Geometry(window).y())},
            display_);
  }
  Pause();
  // The preview shows the picture once the wizard has drawn it again: the same twice running.
  QImage preview;
  ASSERT_TRUE(WaitFor(
      [&] {
        Pause(600);
        const QImage now =
            Screen().copy(QRect(QPoint(kPreviewLeft, kPreviewTop) * r, QSize(440, 320)));
        const bool settled = now == preview;
        preview = now;
        return settled;
      },
      std::chrono::seconds(20)));
  // The dialogs in front of the preview, with the frames openbox gives them; the preview shows
  // one picture pixel to a screen pixel.
  const QRect covered = (Geometry(Window(kWizardTitle)) | Geometry(Window(kPropertiesTitle)))
                            .adjusted(-10, -50, 10, 10)
                            .translated(-QPoint(kPreviewLeft, kPreviewTop) * r);
  Shot("menuprops-03-banner");
  Keys("alt+f");
  ASSERT_TRUE(WindowGone(kWizardTitle));
  XDoTool({"windowmove", "--sync", QString::number(propertiesWindow),
           QString::number(propertiesPlace.x()), QString::number(propertiesPlace.y())},
          display_);

  // Menu Properties: the caption, scrolling; screen position 4 on the monitor; the rate; the
  // see-through colour from its drop-down (Magenta, palette index 13); OK.
  const unsigned long properties = Focus(kPropertiesTitle);
  ASSERT_NE(properties, 0u);
  Keys("ctrl+a");
  Type("Product Disc 2026");
  Keys("Tab space");
  const QRect monitor = AreaOfColour(Screen(), kMonitorBlue);
  ASSERT_GT(monitor.width(), 100) << "the monitor of positions is not on the screen";
  // Position 4, the lower right corner: the middle of a quarter-size window there.
  ClickAt(monitor.topLeft() + QPoint(monitor.width() * 7 / 8, monitor.height() * 7 / 8));
  Keys("Tab Tab ctrl+a");
  Type("80");
  Keys("Tab space");
  const unsigned long seeThrough = Window("Transparent Color");
  ASSERT_NE(seeThrough, 0u);
  ClickAt(Geometry(seeThrough).topLeft() + QPoint(40, 2 + 5 * 22 + 11) * r);
  ASSERT_TRUE(WindowGone("Transparent Color"));
  Shot("menuprops-04-properties");
  Focus(kPropertiesTitle);
  Keys("alt+o");
  ASSERT_TRUE(WindowGone(kPropertiesTitle));
  CompleteMenuWizard();
  if (HasFatalFailure()) return;
  Pause(500);
  const QImage canvas = Shot("menuprops-05-canvas");

  const fs::path saved = MenuFolder() / "disc.mnu";
  SaveAs(saved);
  if (HasFatalFailure()) return;

  const QJsonObject info = Info(saved);
  const QJsonObject menu = info["menu"].toObject();
  EXPECT_FALSE(info["loadError"].toBool());
  EXPECT_EQ(menu["title"].toString(), "Product Disc 2026");
  EXPECT_EQ(menu["animateCaption"].toInt(), 1);
  EXPECT_EQ(menu["screenPosition"].toInt(), 4);
  EXPECT_EQ(menu["transparentColour"].toInt(), 13);
  EXPECT_EQ(menu["animationRate"].toInt(), 80);
  EXPECT_EQ(menu["builtInSounds"].toInt(), 1);

  // The background record is the wizard's picture: the preview showed it, wherever the
  // wizard did not cover the preview.
  const fs::path pictures = home_.Root() / "pictures";
  Tool({"info", "--pictures", SandboxHome::Arg(pictures), SandboxHome::Arg(saved)});
  const QImage background =
      QImage(SandboxHome::Arg(pictures / "background.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(background.size(), QSize(440, 320));
  EXPECT_GT(qRed(background.pixel(10, 200)), 0xE0) << "no gradient from red";
  EXPECT_LT(qGreen(background.pixel(10, 200)), 0x40) << "no gradient from red";
  QRect previewDiffers;
  int previewCompared = 0;
  EXPECT_EQ(
      Differing(preview, QPoint(0, 0), background, covered, &previewDiffers, &previewCompared), 0)
      << "the saved background differs from the wizard's preview in x " << previewDiffers.x()
      << ".." << previewDiffers.right() << ", y " << previewDiffers.y() << ".."
      << previewDiffers.bottom();

  // At ratio 2 the wizard covers the preview on this small screen.
  if (r == 1) {
    EXPECT_GT(previewCompared, 20000) << "the preview was hidden";
  }

  // The canvas showed that background, and the player's first picture is it wherever no
  // object lies.
  const QJsonArray area = menu["accessoryArea"].toArray();
  const QRect accessory(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
  const std::optional<QPoint> shown = FindPicture(canvas, background);
  ASSERT_TRUE(shown.has_value()) << "the canvas does not show the new background";
  QRect canvasDiffers;
  EXPECT_EQ(Differing(canvas, *shown, background, accessory, &canvasDiffers), 0)
      << "at " << shown->x() << "," << shown->y() << " differs in x " << canvasDiffers.x() << ".."
      << canvasDiffers.right() << ", y " << canvasDiffers.y() << ".." << canvasDiffers.bottom();
  const QImage rendered = Render(saved, "disc-render");
  ASSERT_EQ(rendered.size(), QSize(440, 320));
  EXPECT_EQ(Differing(rendered, QPoint(0, 0), background, accessory), 0);

  CloseEditor();
}

// A photo far larger than a menu, chosen with Browse... and scaled with High Quality Scaling:
// the menu's background is the smooth scaler's picture of it wherever the border and banner
// leave it alone.
TEST_F(MenuPropertiesWalk, APhotoWithHighQualityScalingIsTheSmoothScalersPicture) {
  // Fine detail everywhere, so that the fast and the smooth scaler differ.
  QImage photo(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x) {
      row[x] = qRgb((x * 7 + y * 3) & 0xFF, ((x / 3) ^ (y / 5)) & 0xFF, (x * y / 97) & 0xFF);
    }
  }
  const fs::path jpeg = MenuFolder() / "photo.jpg";
  ASSERT_TRUE(photo.save(SandboxHome::Arg(jpeg), "JPEG", 90));

  NewMenuFromStartDialog();
  if (HasFatalFailure()) return;
  Keys("alt+n");
  Keys("Tab Tab space");  // Browse...
  AnswerFileDialog("Open Photo...", jpeg);
  Focus(kWizardTitle);
  Keys("alt+h");  // High Quality Scaling (Render on OK)
  Shot("menuprops-06-photo");
  Keys("alt+n");
  Keys("alt+f");
  ASSERT_TRUE(WindowGone(kWizardTitle));
  ASSERT_NE(Focus(kPropertiesTitle), 0u);
  Keys("alt+o");
  ASSERT_TRUE(WindowGone(kPropertiesTitle));
  CompleteMenuWizard();
  if (HasFatalFailure()) return;
  const fs::path saved = MenuFolder() / "photo.mnu";
  SaveAs(saved);
  if (HasFatalFailure()) return;

  const fs::path pictures = home_.Root() / "pictures";
  Tool({"info", "--pictures", SandboxHome::Arg(pictures), SandboxHome::Arg(saved)});
  const QImage background =
      QImage(SandboxHome::Arg(pictures / "background.png")).convertToFormat(QImage::Format_RGB32);
  // The aspect ratio kept at the largest menu.
  ASSERT_EQ(background.size(), QSize(800, 600));
  const core::Bitmap source = BitmapOf(QImage(SandboxHome::Arg(jpeg)));
  core::Scaler scaler;
  core::Bitmap smooth;
  scaler.ScaleSmooth(source, smooth, 800, true, 600);
  core::Bitmap fast;
  scaler.ScaleFast(source, fast, 800, true, 600);
  // Inside the rounded border, below the banner.
  const QRect inside(10, 150, 780, 440);
  int smoothDiffers = 0;
  int fastDiffers = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb pixel = Rgb(background.pixel(x, y));
      if (pixel != smooth.At(x, y)) ++smoothDiffers;
      if (pixel != fast.At(x, y)) ++fastDiffers;
    }
  }
  EXPECT_EQ(smoothDiffers, 0) << "not the smooth scaler's picture";
  EXPECT_GT(fastDiffers, inside.width() * inside.height() / 2)
      << "too close to the fast scaler's picture";
  CloseEditor();
}

}  // namespace
}  // namespace corvale::testing::e2e
