#include "editor/editing/menutexts.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "richtext/fonts.h"
#include "richtext/renderpng.h"

namespace corvale::editor {

namespace {

struct TextJob {
  const std::string* rtf = nullptr;
  int width = 0;
  int height = 0;
  core::PngPicture* picture = nullptr;
};

std::vector<TextJob> CollectJobs(core::TZVMenu& menu) {
  std::vector<TextJob> jobs;
  const core::AreaRect& area = menu.accessoryArea;
  jobs.push_back({&menu.defaultMenuText, area.width, area.height, &menu.defaultMenuImage});
  const int last = std::min(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  for (int n = 1; n <= last; ++n) {
    core::TZVButton& object = menu.Object(n);
    if (object.IsButton()) {
      jobs.push_back({&object.accessoryText, area.width, area.height, &object.accessoryImage});
    }
    if (object.Is(core::ObjectKind::TextButton)) {
      jobs.push_back({&object.caption, object.width, object.height, &object.objectImage});
    } else if (object.Is(core::ObjectKind::PlacedText)) {
      // A placed text holds its text where buttons hold their accessory text.
      jobs.push_back({&object.accessoryText, object.width, object.height, &object.objectImage});
    }
  }
  return jobs;
}

}  // namespace

QThreadPool& TextHelpers() {
  static QThreadPool* helpers = [] {
    auto* pool = new QThreadPool;
    // Helpers that stay: each thread keeps its own font and glyph caches, which a new thread
    // fills again (finding, opening and measuring every font) before its first text.
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    return pool;
  }();
  return *helpers;
}

int RenderMenuTexts(core::TZVMenu& menu, int workers) {
  std::vector<TextJob> jobs = CollectJobs(menu);
  const std::uint32_t backdrop = menu.accessoryBackColour.Colour();
  const int depth = std::clamp(menu.accessoryShadow, 0, kMaxShadowDepth);
  // Font replacements are installed once, here, before any worker lays out text.
  richtext::InstallFontSubstitutions();
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each worker takes the next text; the texts and the pictures are distinct per job.
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const TextJob& job = jobs[i];
      *job.picture = richtext::RenderRichTextPng(std::string_view(*job.rtf), job.width, backdrop,
                                                 depth, job.height);
    }
  };
  const int threads =
      std::clamp(workers, 1, static_cast<int>(std::max<std::size_t>(1, jobs.size())));
  if (threads > 1) {
    static std::mutex helpersInUse;
    const std::lock_guard<std::mutex> one(helpersInUse);
    QThreadPool& helpers = TextHelpers();
    helpers.setMaxThreadCount(std::max(helpers.maxThreadCount(), threads - 1));
    // Each helper's end is awaited on its own, not with the pool's waitForDone: that ends the
    // pool's threads, and with them their caches. A finished helper touches nothing of this
    // call's after saying so.
    std::vector<std::future<void>> finished;
    for (int t = 1; t < threads; ++t) {
      auto end = std::make_shared<std::promise<void>>();
      finished.push_back(end->get_future());
      helpers.start([&work, end] {
        work();
        end->set_value();
      });
    }
    work();
    for (std::future<void>& helper : finished) helper.wait();
  } else {
    work();
  }
  return static_cast<int>(jobs.size());
}

}  // namespace corvale::editor
