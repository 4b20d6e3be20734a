#pragma once

#include <QDialog>
#include <QIcon>

// The about box the background's pop-up menu opens.
namespace corvale::player {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  AboutBox(QWidget* parent, const QIcon& icon);
};

// "8.0.0.build"
QString ProductVersionText();

}  // namespace corvale::player
