/*
 * Computes where the player's window goes: ScreenPositionOrigin turns a screenPosition code into a
 * raw top-left corner, and ClampToScreen then pulls that corner back so the window stays on the
 * screen, the order PlaceWindowOrigin uses.
 */
#include "core/player/placement.h"

namespace corvale::core {

Point ScreenPositionOrigin(int position, int screenWidth, int screenHeight, int width, int height) {
  // 64-bit intermediates: sizes come from files and screens of any size.
  const std::int64_t w = screenWidth, h = screenHeight, pw = width, ph = height;
  const std::int64_t halfW = w / 2, halfH = h / 2;
  // Code 0, and any code without a case, keeps this centred corner: a 1920 x 1080 screen and an
  // 800 x 600 background give 560, 240.
  std::int64_t left = (w - pw) / 2;
  std::int64_t top = (h - ph) / 2;
  switch (position) {
    case 1:
      left = 0;
      top = 0;
      break;
    case 2:
      left = w - pw;
      top = 0;
      break;
    case 3:
      left = 0;
      top = h - ph;
      break;
    case 4:
      left = w - pw;
      top = h - ph;
      break;
    case 5:
      // Centre of the top-left quarter, which can be smaller than the window: halfH 540 and height
      // 600 give top (540 - 600) / 2 = -30, which ClampToScreen raises to 0.
      left = (halfW - pw) / 2;
      top = (halfH - ph) / 2;
      break;
    case 6:
      left = halfW + (halfW - pw) / 2;
      top = (halfH - ph) / 2;
      break;
    case 7:
      left = (halfW - pw) / 2;
      top = halfH + (halfH - ph) / 2;
      break;
    case 8:
      left = halfW + (halfW - pw) / 2;
      top = halfH + (halfH - ph) / 2;
      break;
    case 9:
      left = (w - pw) / 3;
      top = (halfH - ph) / 2;
      break;
    case 10:
      // Truncated toward zero after the floating division: with w - pw = 1120, 1120 / 1.66 gives
      // 674.
      left = static_cast<std::int64_t>(static_cast<double>(w - pw) / 1.66);
      top = (halfH - ph) / 2;
      break;
    default:
      break;
  }
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)};
}

Point ClampToScreen(Point origin, int screenWidth, int screenHeight, int width, int height) {
  // Right and bottom first, so that a window wider or taller than the screen ends at 0.
  if (std::int64_t{origin.left} + width > screenWidth) origin.left = screenWidth - width;
  if (std::int64_t{origin.top} + height > screenHeight) origin.top = screenHeight - height;
  if (origin.left < 0) origin.left = 0;
  if (origin.top < 0) origin.top = 0;
  return origin;
}

}  // namespace corvale::core
