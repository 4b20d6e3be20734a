#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of AutoSeek: borderless, 240 x 57, centred on the main window, with a
// bold caption panel and a smooth progress bar.
namespace corvale::editor {

class TfrmSearchnCls : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmSearchnCls(QWidget* mainWindow);

  void SetCaption(const QString& caption);
  void SetProgress(int percent);
  QLabel* Panel1() const { return panel1_; }
  QProgressBar* ProgressBar1() const { return progressBar1_; }

 private:
  QLabel* panel1_ = nullptr;
  QProgressBar* progressBar1_ = nullptr;
};

}  // namespace corvale::editor
