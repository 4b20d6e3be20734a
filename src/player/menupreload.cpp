/*
 * Reads the start menu on a worker thread from program start. The constructor starts Read, which
 * first publishes the menu structure through one promise and then the inflated background picture
 * through a second. ShowsClock and Take wait on the structure through Structure, which caches it.
 * Take hands the menu over once, and only when the package path and menu name match. Otherwise it
 * waits for the pictures and drops the result. PlayerReadOptions chooses which pictures are
 * deferred while the body is read.
 */
#include "player/menupreload.h"

#include <algorithm>

#include "core/formats/package.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/prompter.h"
#include "player/startup.h"

namespace corvale::player {

core::MenuReadOptions PlayerReadOptions(const core::TZVMenu& menu, bool deferBackground) {
  core::MenuReadOptions options;
  options.maxObjects = core::kMaxPlayerObjects;
  // The objects are read before the pictures, so their kinds are known here.
  options.defer = [&menu, deferBackground](int object, int state, int frame) {
    if (object > menu.objectCount || menu.Object(object).Is(core::ObjectKind::PlacedImage)) {
      return false;
    }
    return deferBackground || object != 0 || frame != 0 ||
           state != static_cast<int>(core::ImageState::Up);
  };
  return options;
}

MenuPreload::MenuPreload(std::filesystem::path packagePath, std::string firstArgument)
    : packagePath_(std::move(packagePath)),
      structure_(structurePromise_.get_future()),
      pictures_(picturesPromise_.get_future()),
      worker_([this, argument = std::move(firstArgument)] { Read(argument); }) {}

MenuPreload::~MenuPreload() { worker_.join(); }

MenuPreload::Result& MenuPreload::Structure() {
  // A future yields its value once, so the first call blocks until the worker publishes, and the
  // value is kept in result_.
  if (!result_) result_ = structure_.get();
  return *result_;
}

bool MenuPreload::ShowsClock() {
  // After Take this is always false.
  if (taken_) return false;
  const Result& result = Structure();
  return result.menu && (result.menu->menu.showTime != 0 || result.menu->menu.showDate != 0);
}

std::optional<PreloadedMenu> MenuPreload::Take(const std::filesystem::path& packagePath,
                                               const std::string& name) {
  // A second Take always returns nothing.
  if (taken_) return std::nullopt;
  taken_ = true;
  Result& result = Structure();
  // For example, when the window asks for a different menu than the argument named, the window
  // reads that menu itself.
  if (packagePath != packagePath_ || result.name != name || !result.menu) {
    // The worker may still be inflating from the records about to go.
    pictures_.wait();
    result_.reset();
    return std::nullopt;
  }
  result.menu->firstPictures = std::move(pictures_);
  std::optional<PreloadedMenu> menu = std::move(result.menu);
  result_.reset();
  return menu;
}

// The window's own steps (package table, entry, head, body) with no one to tell: any step that
// would show a message leaves the menu unread.
void MenuPreload::Read(const std::string& firstArgument) {
  Result result;
  std::vector<const core::DeferredFrame*> first;
  std::vector<std::size_t> indexes;
  // Every early return still reaches set_value below, so Structure never waits on a promise left
  // unset.
  [&] {
    core::SilentPrompter silent;
    core::MenuStream stream(silent, "");
    core::PackageIndex package;
    if (!package.ReadPackageIndex(stream, packagePath_.string())) return;
    if (!firstArgument.empty()) {
      // The argument is converted from UTF-8 to CP1252, falling back to the raw text when it
      // cannot be converted.
      result.name = MenuNameFromArgument(core::Utf8ToCp1252(firstArgument).value_or(firstArgument));
    } else if (package.Count() > 0) {
      result.name = package.Name(0);
    }
    stream.ClearLoadError();
    if (!stream.OpenMenuStream(packagePath_.string(), "", core::StreamMode::Read, false) ||
        !package.FindPackageEntry(stream, result.name) || stream.LoadError()) {
      return;
    }
    core::MenuHeader header;
    // An older menu leaves result.menu empty, so Take returns nothing and the window's own read
    // shows the refusal.
    if (!core::ReadMenuHeader(stream, header) || header.major < core::kCurrentMenuMajor) return;
    PreloadedMenu& preloaded = result.menu.emplace();
    core::MenuReadReport report;
    core::ReadMenuBody(stream, preloaded.menu, header, PlayerReadOptions(preloaded.menu, true),
                       report);
    stream.CloseMenuStream();
    preloaded.deferred = std::move(report.deferredFrames);
    preloaded.loadError = stream.LoadError();
    preloaded.overBudget = report.overBudget;
    preloaded.pictureBytes = report.pictureBytes;
    // The records' storage moves with the menu; the records themselves stay where they are.
    // The worker takes the background, the largest picture; the window the rest.
    for (std::size_t i = 0; i < preloaded.deferred.size(); ++i) {
      const core::DeferredFrame& record = preloaded.deferred[i];
      if (record.object == 0 && record.frame == 0 &&
          record.state == static_cast<int>(core::ImageState::Up)) {
        // These pointers stay valid when result is moved, because the vector's storage moves with
        // it.
        first.push_back(&preloaded.deferred[i]);
        indexes.push_back(i);
      }
    }
  }();
  // The structure is published before inflating, so the window can start building while the
  // background inflates.
  structurePromise_.set_value(std::move(result));
  std::vector<InflatedFrame> pictures;
  for (std::size_t i = 0; i < first.size(); ++i) {
    InflatedFrame inflated{indexes[i], {}};
    // A frame that fails to inflate is left out. Each inflated frame keeps the index of its
    // record.
    if (first[i]->Inflate(inflated.picture)) pictures.push_back(std::move(inflated));
  }
  picturesPromise_.set_value(std::move(pictures));
}

}  // namespace corvale::player
