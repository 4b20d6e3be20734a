#pragma once

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/menu_probe.h"
#include "core/formats/menu.h"
#include "core/foundation/bitmap.h"

// The menu window as the player first shows it, composed into one picture.
namespace corvale::cli {

// The menu read as "corvale info" reads it; nullopt, with the reason printed, when it cannot be
// opened, is no menu or is damaged.
std::optional<MenuProbe> ReadUsableMenu(const std::filesystem::path& path);

struct MenuPreview {
  // ARGB32 (not premultiplied) of the background's size; null when the menu cannot be shown.
  QImage image;
  std::string error;  // why, when image is null
};

// Background, then the accessory area with the default accessory picture, then each object's
// picture by kind in object order, then the push buttons of Windows buttons on top. Pixels
// outside the window shape (see-through colour) are fully transparent. Drawing the buttons'
// captions needs a QGuiApplication.
MenuPreview ComposeMenuPreview(const core::TZVMenu& menu);

// A frame as an opaque picture (the fourth byte of each pixel is not alpha).
QImage FrameImage(const core::Bitmap& frame);
// A stored PNG picture; null when it is empty or cannot be decoded.
QImage PngImage(const core::PngPicture& picture);

// 1 where the window shows the pixel, 0 where it is see-through; empty when the menu has no
// see-through colour (the whole rectangle is the window).
std::vector<std::uint8_t> WindowMask(const core::TZVMenu& menu, const core::Bitmap& background);

}  // namespace corvale::cli
