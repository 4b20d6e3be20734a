#pragma once

#include <QJsonObject>
#include <QString>

#include "core/formats/menu.h"
#include "core/formats/menufile.h"

// A menu as JSON for authors and scripts: every stored field by its name in the document, texts
// in UTF-8, pictures by size or, when they are written as files beside it, by file name.
namespace corvale::cli {

// Where the pictures are: only their sizes are shown, or they are files in a folder (whose
// name, as given, the JSON carries in "pictures") named as menu_pictures.h names them.
struct PictureFiles {
  bool written = false;
  QString folder;
};

QJsonObject MenuSettingsJson(const core::TZVMenu& menu, const PictureFiles& pictures = {});
// Object index (from 1) and its fields.
QJsonObject ObjectJson(const core::TZVButton& object, int index, const PictureFiles& pictures = {});
// The head, the load error flag, the settings, the objects and the stored frames.
QJsonObject MenuFileJson(const core::MenuHeader& header, const core::TZVMenu& menu, bool loadError,
                         const PictureFiles& pictures = {});

}  // namespace corvale::cli
