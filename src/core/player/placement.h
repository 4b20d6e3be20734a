#pragma once

#include <cstdint>

#include "core/formats/menu.h"

// Where the player puts its window on the screen.
namespace corvale::core {

// Top-left corner for a screenPosition value (0 to 10; any other value acts as 0), a screen of
// screenWidth x screenHeight and a background of width x height. Divisions truncate toward zero.
Point ScreenPositionOrigin(int position, int screenWidth, int screenHeight, int width, int height);

// Pulls the corner back so the window lies on the screen; a window larger than the screen
// keeps its top-left corner on the screen (0 in that direction).
Point ClampToScreen(Point origin, int screenWidth, int screenHeight, int width, int height);

// Both steps, as the window is placed when a menu loads.
inline Point PlaceWindowOrigin(int position, int screenWidth, int screenHeight, int width,
                               int height) {
  return ClampToScreen(ScreenPositionOrigin(position, screenWidth, screenHeight, width, height),
                       screenWidth, screenHeight, width, height);
}

}  // namespace corvale::core
