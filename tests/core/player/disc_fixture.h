#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_files.h"

// A disc folder made by a test: drive D of a DriveTable, filled with small files.
namespace corvale::testing {

class DiscFolder {
 public:
  const std::filesystem::path& Root() const { return scratch_.path(); }

  // Creates the file (and its folders) at a "/"-separated path below the root.
  std::filesystem::path File(const std::string& relative, const std::string& content = "x") const {
    const std::filesystem::path path = Root() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::filesystem::path Folder(const std::string& relative) const {
    const std::filesystem::path path = Root() / relative;
    std::filesystem::create_directories(path);
    return path;
  }

 private:
  ScratchFolder scratch_;
};

}  // namespace corvale::testing
