#pragma once

#include <QByteArray>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/menu.h"

// A menu described as JSON (the fields "corvale info" prints) with its pictures as PNG files and
// its texts inline or as .rtf files, read into a menu document.
namespace corvale::cli {

// Which pictures the description left out, to be drawn as the editor draws them.
struct PicturesToDraw {
  bool defaultMenuImage = false;
  std::vector<bool> objectImage;     // by object number
  std::vector<bool> accessoryImage;  // by object number
  bool Any() const;
};

struct MenuDescription {
  core::TZVMenu menu;
  PicturesToDraw toDraw;
  // Each names the JSON path (objects[3].width) or the file it is about.
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  int pictureFiles = 0;  // picture files read
};

// json: the description's bytes; folder: where it lies (relative paths of texts start there,
// those of pictures in its "pictures" folder). Nothing is drawn yet.
MenuDescription ReadMenuDescription(const QByteArray& json, const std::filesystem::path& folder);

// Draws the pictures the description left out with the renderers "corvale rerender" uses:
// shapes from their values, texts at the object's or the accessory area's size with the menu's
// shadow depth and backdrop colour. Needs a QGuiApplication.
void DrawMissingPictures(core::TZVMenu& menu, const PicturesToDraw& toDraw);

}  // namespace corvale::cli
