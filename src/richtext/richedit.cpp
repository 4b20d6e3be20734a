#include "richtext/richedit.h"

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

namespace corvale::richtext {

std::string GetRichText(QTextEdit& edit) {
  edit.setAcceptRichText(true);
  return WriteRtf(*edit.document());
}

void SetRichText(QTextEdit& edit, std::string_view rtf) {
  edit.setAcceptRichText(true);
  ReadRtf(rtf, *edit.document());
  // The cursor starts at the beginning with the first text's format, as after loading.
  QTextCursor cursor(edit.document());
  cursor.movePosition(QTextCursor::Start);
  edit.setTextCursor(cursor);
}

}  // namespace corvale::richtext
