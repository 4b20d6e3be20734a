/*
 * Opens the editor's three colour drop-downs. Each helper builds its window, shows it under its
 * anchor and returns at once, so a choice arrives later through the receiver. The colour drop-down
 * first writes the target and any valid current colour into the shared values, and it resets the
 * target when the window emits Closed.
 */
#include "editor/dialogs/colours/colourdropdown.h"

#include "editor/dialogs/colours/tfrmclrtranscls.h"
#include "editor/dialogs/colours/tfrmcolorscls.h"
#include "editor/dialogs/colours/tfrmshadowsets.h"

namespace corvale::editor {

TfrmColorsCls* OpenColourDropDown(ColourValues& values, const ColourRequest& request) {
  values.colorTarget = request.target;
  if (request.current.isValid()) values.currentColor = request.current.rgb();
  auto* window = new TfrmColorsCls(values, request);
  // values is captured by reference, which is why it has to outlive the window.
  QObject::connect(window, &DropDownWindow::Closed, window,
                   [&values] { values.colorTarget = kNoColourTarget; });
  window->ShowUnderAnchor();
  return window;
}

TfrmClrTransCls* OpenSeeThroughDropDown(ColourValues& values, QWidget* anchor, int transparentMode,
                                        const SeeThroughReceiver& deliver) {
  values.transparentMode = transparentMode;
  auto* window = new TfrmClrTransCls(values, anchor, deliver);
  window->ShowUnderAnchor();
  return window;
}

TfrmShadowSets* OpenShadowDropDown(QWidget* anchor, int currentDepth,
                                   const ShadowDepthReceiver& deliver) {
  auto* window = new TfrmShadowSets(anchor, currentDepth, deliver);
  window->ShowUnderAnchor();
  return window;
}

}  // namespace corvale::editor
