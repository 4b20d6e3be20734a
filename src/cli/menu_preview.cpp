#include "cli/menu_preview.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <optional>

#include "cli/tool_prompter.h"
#include "core/formats/menufile.h"
#include "core/formats/regionstring.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/pngcodec.h"

namespace corvale::cli {

namespace {

using core::ImageState;
using core::ObjectKind;

// Positions and sizes beyond this are left out, so that no corner overflows.
constexpr std::int32_t kMaxCoordinate = 1 << 20;

bool Drawable(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return width > 0 && height > 0 && width <= kMaxCoordinate && height <= kMaxCoordinate &&
         left >= -kMaxCoordinate && left <= kMaxCoordinate && top >= -kMaxCoordinate &&
         top <= kMaxCoordinate;
}

QRect ObjectRect(const core::TZVButton& object) {
  if (!Drawable(object.left, object.top, object.width, object.height)) return {};
  return QRect(object.left, object.top, object.width, object.height);
}

// Image controls stretch their picture to the object's size.
void DrawStretched(QPainter& painter, const QRect& rect, const QImage& picture) {
  if (picture.isNull() || rect.isEmpty()) return;
  painter.drawImage(rect, picture);
}

// The caption a push button shows: "&x" underlines x, "&&" is one ampersand.
QString ButtonCaption(const std::string& caption) {
  const QString text = QString::fromStdString(core::Cp1252ToUtf8(caption));
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      shown += text[i];
    } else if (i + 1 < text.size()) {
      shown += text[++i];  // the marked letter, or the second '&' of "&&"
    }
  }
  return shown;
}

// A plain push button: face, one-pixel frame, centred caption.
void DrawPushButton(QPainter& painter, const core::TZVButton& object) {
  const QRect rect = ObjectRect(object);
  if (rect.isEmpty()) return;
  painter.save();
  painter.setClipRect(rect);
  painter.fillRect(rect, QColor(225, 225, 225));
  painter.setPen(QColor(173, 173, 173));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  QFont font = QGuiApplication::font();
  font.setPixelSize(11);  // the window's font, Tahoma 8 points
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect, Qt::AlignCenter, ButtonCaption(object.caption));
  painter.restore();
}

QImage ObjectPicture(const core::TZVButton& object) {
  switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::GraphicalButton:
      if (const core::Bitmap* up = object.frames.Get(ImageState::Up, 0)) return FrameImage(*up);
      return {};
    case ObjectKind::PlacedImage:
      // Frame 0 is the unscaled source the editor keeps; the player shows frame 1.
      if (const core::Bitmap* shown = object.frames.Get(ImageState::Up, 1)) {
        return FrameImage(*shown);
      }
      return {};
    case ObjectKind::TextButton:
    case ObjectKind::PlacedText:
    case ObjectKind::PlacedShape:
      return PngImage(object.objectImage);
    case ObjectKind::WindowsButton:
      break;
  }
  return {};
}

}  // namespace

QImage FrameImage(const core::Bitmap& frame) {
  if (frame.Empty()) return {};
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  for (int y = 0; y < frame.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < frame.width; ++x) row[x] = frame.At(x, y) | 0xFF000000u;
  }
  return image;
}

QImage PngImage(const core::PngPicture& picture) {
  if (picture.Empty()) return {};
  const std::optional<core::RgbaImage> decoded = core::DecodePng(picture.data);
  if (!decoded || decoded->width <= 0 || decoded->height <= 0) return {};
  return QImage(decoded->rgba.data(), decoded->width, decoded->height, decoded->width * 4,
                QImage::Format_RGBA8888)
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::vector<std::uint8_t> WindowMask(const core::TZVMenu& menu, const core::Bitmap& background) {
  if (menu.transparentColour < 1) return {};
  core::RegionShape shape = core::ParseRegionString(menu.regionString);
  // A see-through colour without a usable shape: the shape the editor would store.
  if (!shape.valid) {
    shape = core::ParseRegionString(core::BuildRegionString(background, menu.transparentColour));
  }
  const std::vector<std::uint8_t> region = core::RegionMask(shape);
  // The window is the shape's rectangle; the picture outside it is cut off.
  std::vector<std::uint8_t> mask(
      static_cast<std::size_t>(background.width) * static_cast<std::size_t>(background.height), 0);
  for (int y = 0; y < std::min(shape.height, background.height); ++y) {
    for (int x = 0; x < std::min(shape.width, background.width); ++x) {
      mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(background.width) +
           static_cast<std::size_t>(x)] =
          region[static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.width) +
                 static_cast<std::size_t>(x)];
    }
  }
  return mask;
}

std::optional<MenuProbe> ReadUsableMenu(const std::filesystem::path& path) {
  const std::string shown = "'" + path.string() + "'";
  MenuProbe probe = ProbeMenu(path, FramePixels::Decode);
  switch (probe.status) {
    case MenuProbeStatus::CannotOpen:
      PrintError("cannot open " + shown + ": " + probe.error);
      return std::nullopt;
    case MenuProbeStatus::NotAMenu:
      PrintError(shown + " is not a menu file");
      return std::nullopt;
    case MenuProbeStatus::Damaged:
      PrintError(shown + (probe.report.overBudget ? ": " : " is damaged: ") + DamageText(probe));
      return std::nullopt;
    case MenuProbeStatus::Read:
      break;
  }
  return probe;
}

MenuPreview ComposeMenuPreview(const core::TZVMenu& menu) {
  MenuPreview preview;
  const core::Bitmap* background = menu.Background();
  if (background == nullptr || background->Empty()) {
    preview.error = core::kNoBackgroundMessage;
    return preview;
  }
  // Opaque pixels are the same premultiplied or not.
  QImage canvas = FrameImage(*background);
  canvas.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The accessory area shows its picture at full size, cut to the area; with no default text
    // it stays empty until an object is pointed at.
    const core::AreaRect& area = menu.accessoryArea;
    if (!menu.defaultMenuText.empty() && Drawable(area.left, area.top, area.width, area.height)) {
      const QImage picture = PngImage(menu.defaultMenuImage);
      if (!picture.isNull()) {
        painter.save();
        painter.setClipRect(QRect(area.left, area.top, area.width, area.height));
        painter.drawImage(QPoint(area.left, area.top), picture);
        painter.restore();
      }
    }

    const int last = std::min(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
    for (int n = 1; n <= last; ++n) {
      const core::TZVButton& object = menu.Object(n);
      DrawStretched(painter, ObjectRect(object), ObjectPicture(object));
    }
    // Push buttons are brought to the front of the window.
    for (int n = 1; n <= last; ++n) {
      const core::TZVButton& object = menu.Object(n);
      if (object.Is(ObjectKind::WindowsButton)) {
        DrawPushButton(painter, object);
      }
    }
  }

  // In place and on this thread: the picture may be as large as a frame may be, and Qt's own
  // conversion of a large picture waits for helper threads that a short address space denies.
  for (int y = 0; y < canvas.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < canvas.width(); ++x) row[x] = qUnpremultiply(row[x]);
  }
  canvas.reinterpretAsFormat(QImage::Format_ARGB32);
  preview.image = std::move(canvas);
  const std::vector<std::uint8_t> mask = WindowMask(menu, *background);
  if (!mask.empty()) {
    for (int y = 0; y < preview.image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(preview.image.scanLine(y));
      for (int x = 0; x < preview.image.width(); ++x) {
        if (mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(background->width) +
                 static_cast<std::size_t>(x)] == 0) {
          row[x] = 0;
        }
      }
    }
  }
  return preview;
}

}  // namespace corvale::cli
