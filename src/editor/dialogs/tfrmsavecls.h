#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The small status box ("Saving...", "Loading Menu...") that closes itself on its timer.
namespace corvale::editor {

class TfrmSaveCls : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 153;
  static constexpr int kHeight = 49;
  static constexpr int kDefaultInterval = 3000;

  explicit TfrmSaveCls(QWidget* parent = nullptr);

  // Shows the box centred on the desktop with text; Timer1 starts with intervalMs.
  void ShowStatus(const QString& text, int intervalMs = kDefaultInterval);
  // Changes the label and restarts Timer1 with the new interval (the box stays up).
  void SetStatus(const QString& text, int intervalMs);

  QLabel* Label1() const { return label1_; }
  QTimer* Timer1() const { return timer1_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Timer1_Timer();

  QLabel* label1_ = nullptr;
  QTimer* timer1_ = nullptr;
};

}  // namespace corvale::editor
