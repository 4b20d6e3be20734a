#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/foundation/bitmap.h"
#include "core/foundation/prompter.h"

class QWidget;

// The background wizard as the menu properties dialog opens it.
namespace corvale::editor {

struct ColourValues;

// Picks a picture file to open; empty when the author cancels.
using PictureFileChooser = std::function<QString(QWidget* parent)>;

// Shows the wizard modally: the picture it made or loaded, nothing when cancelled or when the
// author's own picture was not chosen. An empty chooser uses the "Open Photo..." dialog.
std::optional<core::Bitmap> RunBackgroundWizard(ColourValues* colours, core::Prompter& prompter,
                                                QWidget* parent, const PictureFileChooser& chooser);

}  // namespace corvale::editor
