#pragma once

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/formats/menu.h"
#include "editor/dialogs/objectprops/tform2.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

// A menu, a presets folder and a scripted prompter around one object properties dialog.
namespace corvale::editor::testing {

using namespace corvale::testing;

// Runs answer on the modal dialog once it is up, so that no test waits on a window.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(*dialog);
    }
  });
  poll->start(5);
}

// A fresh object of the kind as Insert Image, Text or Shape makes it.
inline core::TZVButton NewPlaced(core::ObjectKind kind) {
  core::TZVButton object;
  object.kind = static_cast<std::int32_t>(kind);
  object.left = 16;
  object.top = 8;
  object.width = kind == core::ObjectKind::PlacedImage ? 300 : 250;
  object.height = kind == core::ObjectKind::PlacedImage ? 150 : 100;
  if (kind == core::ObjectKind::PlacedShape) {
    object.shapeParams = {3, 1, 0, 2, 229 | 229 << 8 | 229 << 16, 0xFFFFFF, 20};
  }
  return object;
}

struct DialogBench {
  ScratchFolder folder;
  ScriptedPrompter prompter;
  ObjectPropsSession session;
  core::TZVMenu menu = menus::MakeMenu();

  DialogBench() {
    menu.objects[0].frames.Set(core::ImageState::Up, 0, menus::NoisyPicture(400, 300, 77));
    menu.accessoryShadow = 2;
    menu.accessoryBackColour = {40, 60, 80};
  }

  std::filesystem::path Presets() const { return folder.path() / "pss"; }

  std::unique_ptr<TForm2> Open(const core::TZVButton& object) {
    ObjectPropsEnvironment environment;
    environment.menu = &menu;
    environment.presetsFolder = Presets();
    environment.openHelp = [this](const char* topic) { helpOpened = topic; };
    return std::make_unique<TForm2>(object, environment, session, prompter);
  }

  // A picture file written by Qt in the given format.
  std::filesystem::path Picture(const char* name, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 90));
    }
    const auto path = folder.path() / name;
    image.save(QString::fromStdString(path.string()), format);
    return path;
  }

  std::string helpOpened;
};

}  // namespace corvale::editor::testing
