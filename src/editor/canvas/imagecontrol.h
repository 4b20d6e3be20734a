#pragma once

#include "pictures/picturecontrol.h"

// The canvas's image controls: the background, the objects' pictures and the accessory areas.
namespace corvale::editor {

using ImageControl = pictures::PictureControl;

}  // namespace corvale::editor
