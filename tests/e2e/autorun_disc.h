#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/x11_tools.h"
#include "support/menu_fixtures.h"

// A disc folder holding an autorun built by the real corvale tool from menus made in code, and
// the built autorun started from it.
namespace corvale::testing::e2e {

namespace fs = std::filesystem;

class AutorunDisc {
 public:
  AutorunDisc() {
    fs::create_directories(disc_);
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
  }

  const fs::path& Disc() const { return disc_; }
  fs::path Autorun() const { return disc_ / "Start"; }

  // corvale build -o disc/Start --template corvale-player MENU.mnu...; the first menu opens.
  // The player under test runs on the system's Qt (the self-contained disc has a test of its own),
  // so no runtime folder is copied.
  void Build(const std::vector<std::pair<std::string, core::TZVMenu>>& menus) {
    QStringList arguments{"build",        "--system-qt", "-o",
                          Arg(Autorun()), "--template",  PlayerTemplate()};
    for (const auto& [name, menu] : menus) {
      const fs::path file = folder_.path() / name;
      menus::PutFileBytes(file, menus::SaveMenuBytes(menu));
      arguments << Arg(file);
    }
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_TOOL), arguments);
    ASSERT_TRUE(tool.waitForStarted(10000) && tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    ASSERT_TRUE(fs::is_regular_file(Autorun()));
  }

  // corvale sample, then corvale build of its main and sub-menu: the sample autorun.
  void BuildSample() {
    const fs::path sample = folder_.path() / "sample";
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_TOOL), {"sample", "-o", Arg(sample)});
    ASSERT_TRUE(tool.waitForStarted(10000) && tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    tool.start(QStringLiteral(CORVALE_TOOL),
               {"build", "--system-qt", "-o", Arg(Autorun()), "--template", PlayerTemplate(),
                Arg(sample / "main.mnu"), Arg(sample / "sub.mnu")});
    ASSERT_TRUE(tool.waitForStarted(10000) && tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  }

  // A shell script on the disc.
  void PutScript(const std::string& name, const std::string& text) {
    const fs::path file = disc_ / name;
    menus::PutFileBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
  }

  // Starts the autorun on the display as a user starts it from the disc; no sound device.
  std::unique_ptr<QProcess> Start(const std::string& display,
                                  const QStringList& extraEnvironment = {}) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : extraEnvironment) {
      environment.insert(setting.section(QLatin1Char('='), 0, 0),
                         setting.section(QLatin1Char('='), 1));
    }
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("CORVALE_DISC_ROOT"), Arg(disc_));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Arg(runtime_));
    environment.remove(QStringLiteral("CORVALE_EXIT_ON_FIRST_PAINT"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(Arg(disc_));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(Arg(Autorun()), QStringList{});
    return process;
  }

  static QString Arg(const fs::path& path) { return QString::fromStdString(path.string()); }

  // The player the autorun is built from: the one built beside the tests, or
  // CORVALE_E2E_PLAYER (a sanitizer build of it, say).
  static QString PlayerTemplate() {
    const QString chosen = qEnvironmentVariable("CORVALE_E2E_PLAYER");
    return chosen.isEmpty() ? QStringLiteral(CORVALE_PLAYER) : chosen;
  }

 private:
  menus::ScratchFolder folder_;
  fs::path disc_ = folder_.path() / "disc";
  fs::path runtime_ = folder_.path() / "runtime";
};

// A 300 x 200 menu with a see-through border and holes, fixed caption, no default button.
inline core::TZVMenu PlainMenu(const std::string& title, int screenPosition) {
  core::TZVMenu menu = menus::MakeMenu(10);
  menu.title = title;
  menu.screenPosition = screenPosition;
  menu.animateCaption = 0;
  menu.defaultButton = 0;
  menu.accessoryArea = {180, 10, 100, 40};
  menu.objects[0].frames.Set(core::ImageState::Up, 0,
                             menus::BackgroundWithHoles(300, 200, 10, 3, 6, 4242));
  return menu;
}

// A graphical button of one Up frame at the given bounds running the command.
inline core::TZVButton CommandButton(int left, int top, int width, int height,
                                     const std::string& command) {
  core::TZVButton button;
  button.kind = static_cast<std::int32_t>(core::ObjectKind::GraphicalButton);
  button.command = command;
  button.shortcutKey = "none";
  button.left = left;
  button.top = top;
  button.width = width;
  button.height = height;
  button.frames.Set(core::ImageState::Up, 0, menus::GradientPicture(width, height, 77));
  return button;
}

// A graphical exit button: no command, exit on click.
inline core::TZVButton ExitButton(int left, int top) {
  core::TZVButton button = CommandButton(left, top, 70, 30, "");
  button.exitOnClick = -1;
  return button;
}

}  // namespace corvale::testing::e2e
