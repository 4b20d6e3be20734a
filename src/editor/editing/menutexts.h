#pragma once

#include <QThreadPool>

#include "core/formats/menu.h"

// Every text picture of a menu rendered again after its shadow colour or depth changed.
namespace corvale::editor {

// The depth the shadow drop-down offers: 0 (none) to 5.
inline constexpr int kMaxShadowDepth = 5;

// Renders defaultMenuText into defaultMenuImage and each button's accessoryText into its
// accessoryImage at the accessory area's size, each text button's caption and each placed
// text into its objectImage at the object's size, all with the menu's shadow colour and depth.
// The texts are shared out over `workers` threads (at least one); each picture is the one
// rendering it alone would give. Returns the number of pictures rendered. Needs a
// QGuiApplication; call it from the thread that owns the menu.
int RenderMenuTexts(core::TZVMenu& menu, int workers);

// The threads that help RenderMenuTexts: they stay between renderings, so that each keeps its
// font caches warm.
QThreadPool& TextHelpers();

}  // namespace corvale::editor
