#pragma once

#include "core/formats/menu.h"

// The values a new menu and a new object start with in the editor; the tool's compose command
// takes them for every field a description leaves out.
namespace corvale::core {

// Size and colour of the plain background a new menu starts with.
inline constexpr int kNewMenuWidth = 444;
inline constexpr int kNewMenuHeight = 288;
// The light grey of a window face, so a new menu is visible on the workspace.
inline constexpr std::uint32_t kPlainBackgroundPixel = PixelValue(212, 208, 200);

// Where a new menu's accessory text area and clock labels stand.
inline constexpr AreaRect kNewAccessoryArea{40, 40, 200, 100};
inline constexpr Point kNewTimeLabelPos{20, 200};
inline constexpr Point kNewDateLabelPos{95, 200};

// A new menu's settings: no objects, no background, no pictures.
TZVMenu NewMenu();

// The plain kNewMenuWidth x kNewMenuHeight background.
Bitmap PlainBackground();

// The values a new object starts with, for each insertable kind at the cascade position.
// Buttons start with the caption "Button " + number.
TZVButton NewObject(ObjectKind kind, int number, int cascadeOffset);

}  // namespace corvale::core
