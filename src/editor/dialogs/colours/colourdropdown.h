#pragma once

#include <QColor>
#include <QImage>
#include <functional>

#include "editor/dialogs/colours/colourvalues.h"

class QWidget;

namespace corvale::core {
class Prompter;
}

// Opening the editor's colour drop-downs. Each opens one pixel below its anchor, returns at
// once and calls its receiver when a colour is accepted (never when it closes without one).
namespace corvale::editor {

class TfrmColorsCls;
class TfrmClrTransCls;
class TfrmShadowSets;

using ColourReceiver = std::function<void(int target, QColor colour)>;

struct ColourRequest {
  QWidget* anchor = nullptr;  // the control that opened it
  int target = kNoColourTarget;
  QColor current;
  QImage pickPicture;  // what "Pick" shows: the menu's background or the wizard's preview
  ColourReceiver deliver;
  core::Prompter* prompter = nullptr;  // tells "no picture to pick from"; the desktop's if null
};

// The colour drop-down. `values` must outlive the window (the editor keeps them for its run).
// Returns the open window, which deletes itself when it closes.
TfrmColorsCls* OpenColourDropDown(ColourValues& values, const ColourRequest& request);

// The see-through colour: index 9..14 with its colour, or -1 for "No Transparency".
// The row of values.transparentIndex is highlighted on opening.
using SeeThroughReceiver = std::function<void(int transparentIndex, QColor colour)>;

TfrmClrTransCls* OpenSeeThroughDropDown(ColourValues& values, QWidget* anchor, int transparentMode,
                                        const SeeThroughReceiver& deliver);

// The shadow depth drop-down (0 "None" to 5), the entry of currentDepth framed. The receiver
// gets the chosen depth; setting it and rendering the texts again is the caller's.
using ShadowDepthReceiver = std::function<void(int depth)>;

TfrmShadowSets* OpenShadowDropDown(QWidget* anchor, int currentDepth,
                                   const ShadowDepthReceiver& deliver);

}  // namespace corvale::editor
