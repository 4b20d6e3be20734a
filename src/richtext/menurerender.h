#pragma once

#include "core/formats/menu.h"

// The menu's stored pictures of texts and shapes drawn again from their texts and values, as
// the editor draws them.
namespace corvale::richtext {

struct RerenderCount {
  int shapes = 0;       // placed shapes
  int texts = 0;        // text buttons and placed texts
  int accessories = 0;  // accessory pictures of buttons, and the default one
};

// Placed shapes from their shape values at the object's size; text buttons from their caption
// and placed texts from their text at the object's size; each button's accessory text and the
// default accessory text at the accessory area's size. Texts take the menu's accessory shadow
// depth and backdrop colour. A button without accessory text gets no accessory picture: the
// player shows the default one for it. Needs a QGuiApplication.
RerenderCount RerenderMenu(core::TZVMenu& menu);

}  // namespace corvale::richtext
