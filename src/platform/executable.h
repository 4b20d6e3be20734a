#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The running program's own file and the volume (disc, stick, folder) it was started from.
namespace corvale::platform {

// The real path of the running program, also when it was started through the dynamic loader
// ("/lib64/ld-linux-x86-64.so.2 ./Autorun": the program is then the loader's first argument).
std::filesystem::path ExecutablePath();

// The program a loader command line runs: the first argument after the loader's own options
// (--library-path DIR, --preload LIST, --argv0 NAME, ...). Nothing when there is none.
std::optional<std::string> ProgramOfLoaderCommandLine(const std::vector<std::string>& args);

// The root of the volume holding path: $CORVALE_DISC_ROOT when set, else MountPointOf(path).
std::filesystem::path VolumeRoot(const std::filesystem::path& path);

// The mount point of the file system holding path: walk up from it (its folder when it is a
// file) while the device stays the same.
std::filesystem::path MountPointOf(const std::filesystem::path& path);

}  // namespace corvale::platform
