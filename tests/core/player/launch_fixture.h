/*
 * Gives the launch-plan tests a scripted LaunchServices and a ready LaunchContext.
 * FakeLaunchServices answers from its public fields and records each query, click and walk, so a
 * test can set an answer, call Interpret and then check which services were used. LaunchFixture
 * puts the disc on drive D and uses its root as both program and source folder.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/player/launchplan.h"
#include "disc_fixture.h"

// A disc on drive D, a package and a scripted platform for the command rules.
namespace corvale::testing {

class FakeLaunchServices : public core::LaunchServices {
 public:
  const core::DriveTable& Drives() const override { return drives; }
  bool PackageHasEntry(std::string_view name) override {
    // Names are lowercased before the lookup, so package entries must be written in lower case to
    // be found.
    return package.count(core::LowerCp1252(name)) > 0;
  }
  void PlayClickSound(bool asynchronous) override { clicks.push_back(asynchronous); }
  std::string FindBrowser(std::string_view text) override {
    browserQueries.emplace_back(text);
    return browser;
  }
  std::string FindAssociatedProgram(std::string_view file) override {
    programQueries.emplace_back(file);
    return associated;
  }
  core::ProgramVersionInfo ProgramVersion(const std::string& programHostPath) override {
    versionQueries.push_back(programHostPath);
    return version;
  }
  // This is only counted; tests use the count to see that no walk began.
  void BeginWalk() override { ++walks; }

  core::DriveTable drives;
  std::set<std::string> package;
  std::string browser;     // "" = none
  std::string associated;  // "" = none
  core::ProgramVersionInfo version;
  std::vector<bool> clicks;
  std::vector<std::string> browserQueries;
  std::vector<std::string> programQueries;
  std::vector<std::string> versionQueries;
  int walks = 0;
};

class LaunchFixture {
 public:
  LaunchFixture() {
    services.drives.SetDrive('D', disc.Root());
    context.programFolder = "D:\\";
    context.sourceFolder = "D:\\";
    context.currentMenuName = "main.mnu";
    context.messageCaption = "Autorun Corvale";
    context.applicationTitle = "Sample Disc";
    context.buttonIndex = 1;
  }

  core::LaunchRequest Interpret(const core::TZVButton& button) {
    return core::InterpretCommand(button, context, services);
  }
  // Only command and arguments are set, and every other button field keeps its default.
  static core::TZVButton Button(std::string command, std::string arguments = "") {
    core::TZVButton button;
    button.command = std::move(command);
    button.arguments = std::move(arguments);
    return button;
  }

  DiscFolder disc;
  FakeLaunchServices services;
  core::LaunchContext context;
};

}  // namespace corvale::testing
