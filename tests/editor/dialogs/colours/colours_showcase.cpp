// A window with the four buttons that open the colour drop-downs, for looking at them and
// driving them by hand or with xdotool under a real window manager. Each delivery is printed
// as one line on standard output.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "editor/dialogs/colours/colourdropdown.h"

namespace {

// A background to pick from: a gradient with a few blocks of plain colour.
QImage Background() {
  QImage image(640, 360, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 640, 360);
  gradient.setColorAt(0, QColor(20, 40, 120));
  gradient.setColorAt(1, QColor(200, 220, 255));
  painter.fillRect(image.rect(), gradient);
  painter.fillRect(QRect(40, 40, 120, 80), QColor(12, 200, 99));
  painter.fillRect(QRect(200, 140, 120, 80), QColor(230, 120, 20));
  return image;
}

void Say(const char* what, int code, QColor colour) {
  std::printf("%s %d %d %d %d\n", what, code, colour.red(), colour.green(), colour.blue());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  corvale::editor::ColourValues values;
  values.customColours[0] = qRgb(17, 34, 200);
  int shadowDepth = 2;
  const QImage background = Background();

  QWidget window;
  window.setWindowTitle("Colour drop-downs");
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  const auto button = [&](const char* text) {
    auto* b = new QToolButton(&window);
    b->setText(QString::fromLatin1(text));
    b->setObjectName(QString::fromLatin1(text));
    bar->addWidget(b);
    return b;
  };
  QToolButton* text = button("Text Color");
  QToolButton* seeThrough = button("Transparent Color");
  QToolButton* shadow = button("Shadow Depth");
  QToolButton* dialog = button("Dialog");
  bar->addStretch();
  auto* picture = new QLabel(&window);
  picture->setPixmap(QPixmap::fromImage(background.scaled(320, 180)));
  layout->addWidget(picture);

  QObject::connect(text, &QToolButton::clicked, [&] {
    corvale::editor::ColourRequest request;
    request.anchor = text;
    request.target = 18;
    request.current = QColor(values.currentColor);
    request.pickPicture = background;
    request.deliver = [](int target, QColor colour) { Say("colour", target, colour); };
    corvale::editor::OpenColourDropDown(values, request);
  });
  QObject::connect(seeThrough, &QToolButton::clicked, [&] {
    corvale::editor::OpenSeeThroughDropDown(values, seeThrough, 1, [&](int index, QColor colour) {
      values.transparentIndex = index;
      Say("see-through", index, colour);
    });
  });
  QObject::connect(shadow, &QToolButton::clicked, [&] {
    corvale::editor::OpenShadowDropDown(shadow, shadowDepth, [&](int depth) {
      shadowDepth = depth;
      Say("shadow", depth, QColor());
    });
  });
  // As the properties dialogs open it: from a modal dialog, which must not block it.
  QObject::connect(dialog, &QToolButton::clicked, [&] {
    QDialog modal(&window);
    modal.setWindowTitle("Modal dialog");
    auto* inner = new QToolButton(&modal);
    inner->setText("Caption Color");
    inner->move(20, 20);
    QObject::connect(inner, &QToolButton::clicked, [&] {
      corvale::editor::ColourRequest request;
      request.anchor = inner;
      request.target = -200;
      request.current = QColor(values.currentColor);
      request.deliver = [](int target, QColor colour) { Say("colour", target, colour); };
      corvale::editor::OpenColourDropDown(values, request);
    });
    modal.resize(300, 200);
    modal.exec();
  });
  window.move(40, 40);
  window.show();
  return app.exec();
}
