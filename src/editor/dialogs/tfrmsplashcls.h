#pragma once

#include <QDialog>
#include <QRegion>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

// The editor's splash window, also shown modally as the about box.
namespace corvale::editor {

enum class SplashMode { Splash, About };

class TfrmSplashCls : public QDialog {
  Q_OBJECT

 public:
  // programFile: the editor's own executable, whose version the label shows.
  TfrmSplashCls(SplashMode mode, const QString& programFile, QWidget* parent = nullptr);

  // False while the splash is up; set when its timer has closed it (or it was closed).
  bool SplashGone() const { return splashGone_; }
  // Starts Timer1; when it fires the splash sets the gone flag, stops the timer and goes away.
  void StartCloseTimer(int intervalMs = 330);

  QTimer* Timer1() const { return timer1_; }
  QLabel* VersionLabel() const { return lblVersion_; }

 signals:
  void splashGone();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Timer1_Timer();
  void MarkGone();
  void CutOutSeeThrough();

  SplashMode mode_;
  bool splashGone_ = false;
  QTimer* timer1_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* image1_ = nullptr;
  QRegion seeThrough_;  // the lime pixels of the picture, in its own coordinates
};

// "VERSION: " + major.minor.release.build of the program file; the compiled-in version when
// the file carries none.
QString SplashVersionText(const QString& programFile);

}  // namespace corvale::editor
