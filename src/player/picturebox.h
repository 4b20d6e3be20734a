#pragma once

#include "pictures/picturecontrol.h"

// The window's picture controls: the background, the objects' pictures and the accessory area.
namespace corvale::player {

using PictureBox = pictures::PictureControl;

}  // namespace corvale::player
