#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include "core/formats/menu.h"
#include "core/foundation/bitmap.h"

// The pictures of the sample menus, drawn with QPainter. Drawing text needs a QGuiApplication.
// Texts and shapes are rendered as the editor renders them (richtext/menurerender.h).
namespace corvale::cli::sample {

// A frame as a menu file holds it: every pixel opaque, the fourth byte 0, so that a see-through
// pixel compares equal to the palette colour.
core::Bitmap ToBitmap(const QImage& image);
// An 8-bit RGBA PNG picture of the image, with its size.
core::PngPicture ToPng(const QImage& image);

// Colours of shape values and palette entries have red in the low byte.
QColor FromColourValue(std::uint32_t colour);
std::int32_t ToColourValue(const QColor& colour);

// The look of a menu's background: a rounded panel on a see-through field.
struct PanelLook {
  QSize size;
  int radius = 0;
  QColor top;
  QColor bottom;
  QColor border;
  QColor seeThrough;  // the field around the panel
  QString title;
  QColor titleColour;
  QRect accessoryBox;  // drawn as a sunken box behind the accessory area
  QColor accessoryColour;
};
// Pixels outside the panel are exactly seeThrough; the panel's edge is hard, so that no blend
// of the two colours is left around the window.
QImage PanelBackground(const PanelLook& look);

// Graphical button states, drawn over the part of the background they cover so that their
// rounded corners blend in. glow (0..1) brightens the face, for animation frames.
enum class ButtonLook { Up, Active, Down };
QImage ButtonPicture(const QImage& backdrop, const QString& label, const QColor& face,
                     ButtonLook look, double glow = 0.0);

// A small arrow for the accessory animation, over the background it covers; phase moves it to
// the right.
QImage ArrowFrame(const QImage& backdrop, int phase, const QColor& colour);

// The placed image's picture: a disc, over the background it covers.
QImage DiscPicture(const QImage& backdrop);

// The part of picture under rect.
QImage Backdrop(const QImage& picture, const QRect& rect);

}  // namespace corvale::cli::sample
