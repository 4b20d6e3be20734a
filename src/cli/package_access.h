#pragma once

#include <filesystem>

#include "core/formats/package.h"

// Opening the package of an autorun application for the list and extract commands.
namespace corvale::cli {

// Reads the package table with the player's reader; its messages go to standard error. False,
// with a message printed, when the file cannot be read or carries no intact package table.
bool ReadPackageTable(const std::filesystem::path& path, core::PackageIndex& index);

// The stored name of entry i without its padding, as UTF-8.
std::string EntryName(const core::PackageIndex& index, int entry);

}  // namespace corvale::cli
