#pragma once

#include <QDialog>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"

class QLineEdit;
class QPlainTextEdit;

// "Expiry Settings": the current menu's expiry date parts and message.
namespace corvale::editor {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  // The edits show the menu's four fields; "&OK" stores them back as typed, "&Cancel" nothing.
  TForm4(core::TZVMenu& menu, core::Prompter& prompter, QWidget* parent = nullptr);

  QLineEdit* YearEdit() const { return txtYear_; }
  QLineEdit* MonthEdit() const { return txtMonth_; }
  QLineEdit* DayEdit() const { return txtDay_; }
  QPlainTextEdit* MessageMemo() const { return memo1_; }

  void cmdOK_Click();

 private:
  core::TZVMenu& menu_;
  core::Prompter& prompter_;
  QLineEdit* txtYear_ = nullptr;
  QLineEdit* txtMonth_ = nullptr;
  QLineEdit* txtDay_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
};

}  // namespace corvale::editor
