// The floor for the player's start-up: a minimal Qt Widgets program that shows one picture
// (the PNG file named on its command line). With CORVALE_EXIT_ON_FIRST_PAINT set it ends once
// its first frame has been painted and flushed, as the player does.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class PictureWindow : public QWidget {
 public:
  PictureWindow(const QPixmap& picture, bool exitOnFirstPaint)
      : picture_(picture), exitOnFirstPaint_(exitOnFirstPaint) {
    resize(picture_.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).drawPixmap(0, 0, picture_);
    if (exitOnFirstPaint_) QTimer::singleShot(0, [] { std::_Exit(0); });
  }

 private:
  QPixmap picture_;
  bool exitOnFirstPaint_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QPixmap picture(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  if (picture.isNull()) return 2;
  PictureWindow window(picture, qEnvironmentVariableIsSet("CORVALE_EXIT_ON_FIRST_PAINT"));
  window.show();
  return QApplication::exec();
}
