#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// "Edge Rounding": the drop-down that sets a rounded rectangle's corner rounding with a live
// preview. It closes on OK, Cancel, Escape or when the author clicks elsewhere.
namespace corvale::editor {

inline constexpr int kMinRounding = 1;
inline constexpr int kMaxRounding = 100;
inline constexpr int kRoundingSettleTicks = 20;  // ticks of 10 ms after the slider last moved

class TForm5 : public QWidget {
  Q_OBJECT

 public:
  using Apply = std::function<void(int rounding)>;
  // apply receives each settled slider value, and the starting value again on Cancel.
  TForm5(int rounding, Apply apply, QWidget* parent = nullptr);

  // Shows it one pixel below the anchor (kept on the anchor's screen).
  void OpenBelow(QWidget* anchor);

  QSlider* TrackBar1() const { return trackBar1_; }
  QLabel* ValueLabel() const { return lblValue_; }
  int StartValue() const { return saved_; }
  bool SettlePending() const;

  void TrackBar1_Change(int value);
  void Timer1_Timer();
  void cmdOK_Click();
  void cmdCancel_Click();

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Settle();

  int saved_;
  int countdown_ = -1;
  Apply apply_;
  QSlider* trackBar1_ = nullptr;
  QLabel* lblValue_ = nullptr;
  QTimer* timer1_ = nullptr;
};

}  // namespace corvale::editor
