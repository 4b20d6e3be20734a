#pragma once

#include <QTextEdit>
#include <string>
#include <string_view>

// Rich text in and out of the editor's rich-text controls.
namespace corvale::richtext {

// Puts the control in rich-text mode and returns its whole content as RTF.
std::string GetRichText(QTextEdit& edit);
// Puts the control in rich-text mode and replaces its content with the RTF.
void SetRichText(QTextEdit& edit, std::string_view rtf);

}  // namespace corvale::richtext
