#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

// The small window shown while a long disc search for a missing target runs.
namespace corvale::player {

class TfrmSearchCls : public QWidget {
  Q_OBJECT

 public:
  // cancel is called once when the user presses Cancel.
  TfrmSearchCls(QWidget* owner, std::function<void()> cancel);

  void Command1_Click();
  QLabel* lblDir() const { return lblDir_; }
  QPushButton* Command1() const { return command1_; }

 private:
  QLabel* lblDir_;
  QPushButton* command1_;
  std::function<void()> cancel_;
};

}  // namespace corvale::player
