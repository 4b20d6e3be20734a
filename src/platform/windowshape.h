#pragma once

#include <QRect>
#include <QRegion>
#include <string_view>
#include <vector>

#include "core/formats/regionstring.h"

// The window's outline: the picture rectangle with every see-through run toggled, built in
// one pass of row bands.
namespace corvale::platform {

// The rectangles of the shape, as y-x banded rectangles (rows with the same intervals merged
// into one band, bands top to bottom, rectangles left to right): exactly what QRegion keeps.
std::vector<QRect> ShapeRectangles(const core::RegionShape& shape);

// The region covering the shape's pixels (those core::RegionMask marks 1); empty for a shape
// that is not valid.
QRegion RegionFromShape(const core::RegionShape& shape);

// The same region as RegionFromShape(core::ParseRegionString(regionString)), read straight
// from the text in one pass when the string is one the editor writes.
QRegion RegionFromString(std::string_view regionString);

}  // namespace corvale::platform
