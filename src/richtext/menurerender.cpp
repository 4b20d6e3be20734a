/*
 * Redraws a menu's stored pictures in place: RerenderMenu sends placed shapes to the shape
 * renderer and every text through RenderText with one shared backdrop and clamped shadow depth,
 * tallying what it drew.
 */
#include "richtext/menurerender.h"

#include <algorithm>
#include <string_view>

#include "core/graphics/shaperender.h"
#include "richtext/renderpng.h"

namespace corvale::richtext {

namespace {

using core::ObjectKind;

// The editor's shadow depths run from 0 (none) to 5.
constexpr int kMaxShadowDepth = 5;

struct TextLook {
  std::uint32_t backdrop = 0;
  int shadowDepth = 0;
};

// Reorders the arguments for RenderRichTextPng, which takes height last.
core::PngPicture RenderText(std::string_view rtf, int width, int height, const TextLook& look) {
  return richtext::RenderRichTextPng(rtf, width, look.backdrop, look.shadowDepth, height);
}

}  // namespace

RerenderCount RerenderMenu(core::TZVMenu& menu) {
  RerenderCount count;
  const TextLook look{menu.accessoryBackColour.Colour(),
                      std::clamp(menu.accessoryShadow, 0, kMaxShadowDepth)};
  const core::AreaRect& area = menu.accessoryArea;

  // Objects are numbered from 1; with objectCount 10 and 6 entries in objects, the bound is
  // min(10, 5), so only objects 1 to 5 are visited.
  const int last = std::min(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  for (int n = 1; n <= last; ++n) {
    core::TZVButton& object = menu.Object(n);
    switch (static_cast<ObjectKind>(object.kind)) {
      case ObjectKind::PlacedShape:
        core::RenderShape(object);  // an object without area is left without a picture
        ++count.shapes;
        break;
      case ObjectKind::PlacedText:
        // A placed text holds its text where buttons hold their accessory text.
        object.objectImage = RenderText(object.accessoryText, object.width, object.height, look);
        ++count.texts;
        break;
      case ObjectKind::TextButton:
        object.objectImage = RenderText(object.caption, object.width, object.height, look);
        ++count.texts;
        break;
      case ObjectKind::GraphicalButton:
      case ObjectKind::WindowsButton:
      case ObjectKind::PlacedImage:
        break;
    }
    if (object.IsButton()) {
      // A button with empty accessory text still counts, though its picture is cleared.
      object.accessoryImage = object.accessoryText.empty()
                                  ? core::PngPicture{}
                                  : RenderText(object.accessoryText, area.width, area.height, look);
      ++count.accessories;
    }
  }
  // The default picture is always redrawn and counted, even from empty text.
  menu.defaultMenuImage = RenderText(menu.defaultMenuText, area.width, area.height, look);
  ++count.accessories;
  return count;
}

}  // namespace corvale::richtext
