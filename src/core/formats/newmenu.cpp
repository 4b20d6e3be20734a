/*
 * Builds the starting state for a new menu, its plain background and each insertable object kind.
 * The values come from the newmenu.h constants and the literals here.
 */
#include "core/formats/newmenu.h"

#include <string>

namespace corvale::core {

namespace {

// Size of each new button kind.
constexpr int kNewButtonWidth = 97;
constexpr int kNewButtonHeight = 25;

}  // namespace

TZVMenu NewMenu() {
  TZVMenu menu;
  menu.SetObjectCount(0);
  menu.transparentColour = 0;
  menu.animationRate = 100;
  menu.builtInSounds = 1;
  menu.accessoryShadow = 0;
  menu.accessoryArea = kNewAccessoryArea;
  menu.timeLabelPos = kNewTimeLabelPos;
  menu.dateLabelPos = kNewDateLabelPos;
  menu.timeFont.name = "Arial";
  menu.dateFont.name = "Arial";
  menu.timeFont.size = 8;
  menu.dateFont.size = 8;
  // A placeholder region string; a full save replaces it with one built from the background.
  menu.regionString = "NULL";
  return menu;
}

Bitmap PlainBackground() { return Bitmap(kNewMenuWidth, kNewMenuHeight, kPlainBackgroundPixel); }

TZVButton NewObject(ObjectKind kind, int number, int cascadeOffset) {
  TZVButton object;
  object.kind = static_cast<std::int32_t>(kind);
  // Both coordinates take the same offset, so objects inserted one after another step diagonally.
  object.left = cascadeOffset;
  object.top = cascadeOffset;
  // A kind not listed keeps TZVButton's default size.
  switch (kind) {
    case ObjectKind::GraphicalButton:
    case ObjectKind::WindowsButton:
    case ObjectKind::TextButton:
      object.width = kNewButtonWidth;
      object.height = kNewButtonHeight;
      object.caption = "Button " + std::to_string(number);
      break;
    case ObjectKind::PlacedImage:
      object.width = 300;
      object.height = 150;
      break;
    case ObjectKind::PlacedText:
    case ObjectKind::PlacedShape:
      object.width = 250;
      object.height = 100;
      break;
  }
  if (kind == ObjectKind::PlacedShape) {
    // A rectangle with rounded corners, grey to white, with a thin black line.
    object.shapeParams.shapeType = 3;
    object.shapeParams.lineThickness = 1;
    object.shapeParams.lineColour = 0;
    object.shapeParams.fillStyle = 2;
    // Packs 229 into each of the three low bytes, giving 0xE5E5E5.
    object.shapeParams.fillColour = 229 | 229 << 8 | 229 << 16;
    object.shapeParams.gradientColour = 0xFFFFFF;
    object.shapeParams.cornerRounding = 20;
    object.fillOpacity = 1.0;
    object.lineOpacity = 1.0;
  }
  return object;
}

}  // namespace corvale::core
