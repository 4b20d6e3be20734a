// The colour drop-down: opening it under its button, one step of the saturation slider and one
// drag step on the colour field. Target: each fits in one frame at 60 Hz (under 16.7 ms), so
// that the window opens without a visible pause and slider and field follow the pointer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/colours/tfrmcolorscls.h"

namespace {

using namespace corvale;

void Settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Opened {
  QPushButton button{"Text Color"};
  editor::ColourValues values;
  QPointer<editor::TfrmColorsCls> window;
  Opened() {
    button.show();
    editor::ColourRequest request;
    request.anchor = &button;
    request.target = 18;
    request.current = QColor(12, 200, 99);
    window = editor::OpenColourDropDown(values, request);
    window->cmdCustom_Click();
    Settle();
  }
  ~Opened() {
    if (window) window->close();
    Settle();
  }
};

void BM_OpenColourDropDown(benchmark::State& state) {
  QPushButton button("Text Color");
  button.show();
  editor::ColourValues values;
  for (auto _ : state) {
    editor::ColourRequest request;
    request.anchor = &button;
    request.target = 18;
    request.current = QColor(12, 200, 99);
    editor::TfrmColorsCls* window = editor::OpenColourDropDown(values, request);
    benchmark::DoNotOptimize(window->grab());  // built and painted once
    window->close();
    Settle();
  }
}
BENCHMARK(BM_OpenColourDropDown)->Unit(benchmark::kMillisecond);

void BM_SaturationSliderStep(benchmark::State& state) {
  Opened opened;
  auto* slider = opened.window->findChild<QSlider*>("trkSaturation");
  int position = 0;
  for (auto _ : state) {
    slider->setValue(position);
    position = (position + 7) % 101;
    benchmark::DoNotOptimize(opened.window->FieldDisplay().constBits());
  }
}
BENCHMARK(BM_SaturationSliderStep)->Unit(benchmark::kMillisecond);

void BM_ColourFieldDragStep(benchmark::State& state) {
  Opened opened;
  int x = 0;
  for (auto _ : state) {
    opened.window->ColourField_MouseMove(QPoint(x, 104));
    x = (x + 13) % 380;
    benchmark::DoNotOptimize(opened.window->EditColour());
  }
}
BENCHMARK(BM_ColourFieldDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
