#pragma once

#include <QIcon>
#include <QString>

namespace corvale::editor {

// The tool bars' icons: the style's standard pictures where one fits, otherwise a small glyph
// drawn at every size the tool bar may ask for, so they stay sharp on dense screens.
QIcon ToolIcon(const QString& command);

}  // namespace corvale::editor
