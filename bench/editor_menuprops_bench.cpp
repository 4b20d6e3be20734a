// The background wizard: one preview update of an 800 x 600 gradient with border and banner
// against the generator steps alone, and loading a 4000 x 3000 photo against decoding plus
// ScaleSmooth alone. Run: build/bin/corvale_editor_menuprops_bench
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <array>
#include <memory>

#include "core/graphics/background.h"
#include "core/graphics/scaling.h"
#include "editor/dialogs/menuprops/menupictures.h"
#include "editor/dialogs/menuprops/tfrmbackwizcls.h"
#include "editor/dialogs/menuprops/tfrmsampbackcls.h"
#include "support/temp_files.h"

namespace {

using corvale::editor::TfrmBackWizCls;

// Answers every message box with Ok at once, so no prompt the wizard raises can stop the timed
// loop waiting for a click.
class QuietPrompter final : public corvale::core::Prompter {
 public:
  corvale::core::MessageAnswer ShowMessageBox(std::string_view, corvale::core::MessageKind,
                                              corvale::core::MessageButtons,
                                              std::string_view) override {
    return corvale::core::MessageAnswer::Ok;
  }
};

// Finds a wizard control by its Qt object name, searching all descendants. The names must match
// the wizard form's own control names exactly, or the lookup finds nothing.
template <typename T>
T* Control(TfrmBackWizCls& wizard, const char* name) {
  return wizard.findChild<T*>(QString::fromLatin1(name));
}

// The wizard on its banner page: 800 x 600 gradient, rounded border, banner with a title.
std::unique_ptr<TfrmBackWizCls> BannerWizard(QuietPrompter& prompter) {
  auto wizard = std::make_unique<TfrmBackWizCls>(nullptr, prompter);
  wizard->show();
  // The two Next clicks come before any control is set, so the values below go into the controls
  // of the page they lead to.
  wizard->cmdNext_Click();
  wizard->cmdNext_Click();
  // The size goes in through the scroll bars as a user would set it. setValue emits valueChanged
  // just as a drag would.
  Control<QScrollBar>(*wizard, "HScroll1000")->setValue(800);
  Control<QScrollBar>(*wizard, "HScroll1001")->setValue(600);
  Control<QLineEdit>(*wizard, "Text1")->setText("Autorun Corvale Product Disc");
  Control<QRadioButton>(*wizard, "Option6001")->setChecked(true);
  // Rendered once during setup, so the first timed iteration is not also the wizard's first
  // render.
  wizard->RenderNow();
  return wizard;
}

void BM_WizardPreviewUpdate(benchmark::State& state) {
  QuietPrompter prompter;
  auto wizard = BannerWizard(prompter);
  for (auto _ : state) {
    wizard->RenderNow();
    // repaint() paints at once, unlike update(), which only schedules a paint. This puts the
    // preview's painting inside the timed region with the render.
    wizard->Preview()->repaint();
    benchmark::DoNotOptimize(wizard->Working().pixels.data());
  }
}
BENCHMARK(BM_WizardPreviewUpdate)->Unit(benchmark::kMillisecond);

void BM_GeneratorStepsAlone(benchmark::State& state) {
  QuietPrompter prompter;
  auto wizard = BannerWizard(prompter);
  // The settings and title font are copied once from the configured wizard. The generator then
  // runs on exactly the preview's inputs, and the gap between the two benchmarks is the wizard's
  // own overhead.
  const corvale::core::BackgroundSettings settings = wizard->Settings();
  const QFont font = wizard->TitleFont();
  for (auto _ : state) {
    // A fresh default PhotoState each iteration, so nothing from one render carries into the next.
    corvale::core::PhotoState photo;
    const corvale::core::Bitmap picture = corvale::core::RenderBackground(
        settings, photo, nullptr,
        corvale::editor::WizardTitle(QStringLiteral("Autorun Corvale Product Disc"), font));
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}
BENCHMARK(BM_GeneratorStepsAlone)->Unit(benchmark::kMillisecond);

// Two copies of one camera photo, so that each load is a new file.
const std::array<QString, 2>& CameraPhotos() {
  // Function-local statics are built once, on the first call. The folder is declared first, so it
  // exists before the files are written and outlives them at exit.
  static corvale::testing::ScratchFolder folder;
  static const std::array<QString, 2> paths = [] {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
      // Red runs 0..249 across the width (3999 / 16 = 249) and green 0..249 down the height (2999
      // / 12 = 249). Blue is the low byte of x XOR y, so the JPEG has detail to encode.
      for (int x = 0; x < photo.width(); ++x) row[x] = qRgb(x / 16, y / 12, (x ^ y) & 255);
    }
    std::array<QString, 2> written;
    for (int i = 0; i < 2; ++i) {
      written[static_cast<std::size_t>(i)] = QString::fromStdString(
          (folder.path() / ("camera" + std::to_string(i) + ".jpg")).string());
      photo.save(written[static_cast<std::size_t>(i)], "JPEG", 90);
    }
    return written;
  }();
  return paths;
}

void BM_WizardPhotoLoad(benchmark::State& state) {
  QuietPrompter prompter;
  TfrmBackWizCls wizard(nullptr, prompter);
  wizard.show();
  wizard.cmdNext_Click();
  // All options are set once before the loop, so each iteration changes only the file path.
  Control<QRadioButton>(wizard, "Option2000")->setChecked(true);
  Control<QCheckBox>(wizard, "CheckBox3")->setChecked(true);
  Control<QRadioButton>(wizard, "Option3000")->setChecked(true);
  const auto& photos = CameraPhotos();
  int next = 0;
  for (auto _ : state) {
    Control<QLineEdit>(wizard, "Edit1")->setText(photos[static_cast<std::size_t>(next)]);
    // next alternates 0, 1, 0, 1, so no two consecutive loads read the same file.
    next = 1 - next;
    wizard.RenderNow();
    benchmark::DoNotOptimize(wizard.Working().pixels.data());
  }
}
BENCHMARK(BM_WizardPhotoLoad)->Unit(benchmark::kMillisecond);

void BM_DecodeAndScaleSmoothAlone(benchmark::State& state) {
  const auto& photos = CameraPhotos();
  corvale::core::Scaler scaler;
  int next = 0;
  for (auto _ : state) {
    // Constructing a QImage from a path decodes the file each time. The alternation matches the
    // wizard benchmark, so both meet the same file caching.
    const QImage decoded(photos[static_cast<std::size_t>(next)]);
    next = 1 - next;
    const corvale::core::Bitmap source = corvale::editor::menuprops::BitmapOfImage(decoded);
    corvale::core::Bitmap scaled;
    // 4000 x 3000 down to 800 x 600 is a factor of 5 on each axis, the same target size the wizard
    // loads into.
    scaler.ScaleSmooth(source, scaled, 800, true, 600);
    benchmark::DoNotOptimize(scaled.pixels.data());
  }
}
BENCHMARK(BM_DecodeAndScaleSmoothAlone)->Unit(benchmark::kMillisecond);

}  // namespace
