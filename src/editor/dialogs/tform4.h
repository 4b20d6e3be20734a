#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"

class QLineEdit;
class QPlainTextEdit;

// "Expiry Settings": the current menu's expiry date parts and message.
namespace corvale::editor {

// A menu's expiry fields, Windows-1252 as the menu stores them.
struct ExpirySettings {
  std::string year;
  std::string month;
  std::string day;
  std::string message;
  bool operator==(const ExpirySettings&) const = default;
};
ExpirySettings ExpiryOf(const core::TZVMenu& menu);
void ApplyExpiry(core::TZVMenu& menu, const ExpirySettings& settings);

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  // The edits show the four fields; "&OK" gives them back as typed, "&Cancel" nothing.
  TForm4(const ExpirySettings& settings, core::Prompter& prompter, QWidget* parent = nullptr);

  // Shows the dialog modally: the confirmed settings, or nothing when cancelled.
  std::optional<ExpirySettings> Run();
  // The settings the author confirmed with OK; nothing before that.
  const std::optional<ExpirySettings>& Result() const { return result_; }

  QLineEdit* YearEdit() const { return txtYear_; }
  QLineEdit* MonthEdit() const { return txtMonth_; }
  QLineEdit* DayEdit() const { return txtDay_; }
  QPlainTextEdit* MessageMemo() const { return memo1_; }

  void cmdOK_Click();

 private:
  std::optional<ExpirySettings> result_;
  core::Prompter& prompter_;
  QLineEdit* txtYear_ = nullptr;
  QLineEdit* txtMonth_ = nullptr;
  QLineEdit* txtDay_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
};

}  // namespace corvale::editor
