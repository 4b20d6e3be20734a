#include "editor/dialogs/colours/colourdropdown.h"

#include <QColorDialog>

// Until the editor's own drop-downs are in, the desktop's colour dialog stands in for both.
namespace corvale::editor {

void OpenColourDropDown(ColourValues& values, const ColourRequest& request) {
  values.colorTarget = request.target;
  values.currentColor = request.current.rgb();
  const QColor picked = QColorDialog::getColor(request.current, request.anchor);
  const int target = values.colorTarget;
  values.colorTarget = kNoColourTarget;
  if (!picked.isValid()) return;
  values.currentColor = picked.rgb();
  if (request.deliver) request.deliver(target, picked);
}

void OpenSeeThroughDropDown(ColourValues& values, QWidget* anchor, int transparentMode,
                            const SeeThroughReceiver& deliver) {
  values.transparentMode = transparentMode;
  const QColor picked = QColorDialog::getColor(Qt::magenta, anchor);
  if (!picked.isValid()) return;
  values.currentColor = picked.rgb();
  if (deliver) deliver(values.transparentIndex, picked);
}

}  // namespace corvale::editor
