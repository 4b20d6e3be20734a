#pragma once

#include <QDialog>
#include <functional>

class QRadioButton;

// " Menu Creation Wizard": add buttons to a new menu one by one, or finish.
namespace corvale::editor {

class TfrmMenuWizCls : public QDialog {
  Q_OBJECT

 public:
  // objectCount: the new menu's current object count. insertButton: the main window's
  // "Insert Button" (adds a button and opens its properties, returns when they close).
  // creatingNewMenu: the main window's flag, cleared when the wizard finishes.
  TfrmMenuWizCls(std::function<int()> objectCount, std::function<void()> insertButton,
                 bool& creatingNewMenu, QWidget* parent = nullptr);

  QRadioButton* OptAddButton() const { return optAdd_; }
  QRadioButton* OptComplete() const { return optComplete_; }

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void reject() override;

 private:
  std::function<int()> objectCount_;
  std::function<void()> insertButton_;
  bool& creatingNewMenu_;
  QRadioButton* optAdd_ = nullptr;
  QRadioButton* optComplete_ = nullptr;
};

}  // namespace corvale::editor
