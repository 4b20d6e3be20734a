#pragma once

#include "pictures/pictures.h"

// Menu pictures as the window shows them, one picture pixel per screen pixel.
namespace corvale::player {

using pictures::FrameImage;
using pictures::PngImage;
using pictures::ScreenPixmap;

}  // namespace corvale::player
