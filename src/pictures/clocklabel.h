#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>

#include "core/formats/menu.h"

class QLabel;

// The time and date labels as the player's window and the editor's canvas both draw them.
namespace corvale::pictures {

// A colour as menus store it (red in the low byte, then green, then blue).
QColor StoredColour(std::uint32_t colour);

// The label font a menu stores: its name and size where it gives them, else those of fallback;
// bold, italic and underline only for the stored -1.
QFont ClockLabelFont(const core::FontSpec& stored, const QFont& fallback);

// Gives a clock label the menu's font and clock colour. The text is drawn in that colour
// whatever the label stands on: a parent with the window colour or the button face as
// background would otherwise pick its own text colour.
void StyleClockLabel(QLabel& label, const core::FontSpec& font, std::uint32_t colour,
                     const QFont& fallback);

}  // namespace corvale::pictures
