#pragma once

#include <QJsonObject>

#include "core/formats/menu.h"
#include "core/formats/menufile.h"

// A menu as JSON for authors and scripts: every stored field by its name in the document, texts
// in UTF-8, pictures by size.
namespace corvale::cli {

QJsonObject MenuSettingsJson(const core::TZVMenu& menu);
// Object index (from 1) and its fields.
QJsonObject ObjectJson(const core::TZVButton& object, int index);
// The head, the load error flag, the settings, the objects and the stored frames.
QJsonObject MenuFileJson(const core::MenuHeader& header, const core::TZVMenu& menu, bool loadError);

}  // namespace corvale::cli
