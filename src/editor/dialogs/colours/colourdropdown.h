#pragma once

#include <QColor>
#include <QImage>
#include <functional>

#include "editor/dialogs/colours/colourvalues.h"

class QWidget;

// Opening the editor's colour drop-downs. Each opens one pixel below its anchor, returns at
// once and calls its receiver when a colour is accepted (never when it closes without one).
namespace corvale::editor {

using ColourReceiver = std::function<void(int target, QColor colour)>;

struct ColourRequest {
  QWidget* anchor = nullptr;  // the control that opened it
  int target = kNoColourTarget;
  QColor current;
  QImage pickPicture;  // what "Pick" shows: the menu's background or the wizard's preview
  ColourReceiver deliver;
};

void OpenColourDropDown(ColourValues& values, const ColourRequest& request);

// The see-through colour: index 9..14 with its colour, or -1 for "No Transparency".
using SeeThroughReceiver = std::function<void(int transparentIndex, QColor colour)>;

void OpenSeeThroughDropDown(ColourValues& values, QWidget* anchor, int transparentMode,
                            const SeeThroughReceiver& deliver);

}  // namespace corvale::editor
