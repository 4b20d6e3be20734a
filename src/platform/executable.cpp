#include "platform/executable.h"

#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace corvale::platform {
namespace {

namespace fs = std::filesystem;

// The dynamic loader this program names in its PT_INTERP header, or empty (static program).
std::string OwnInterpreter() {
  std::string interpreter;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        // The first object is the program itself.
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_INTERP) {
            *static_cast<std::string*>(data) =
                reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
          }
        }
        return 1;
      },
      &interpreter);
  return interpreter;
}

std::vector<std::string> OwnCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t nul = std::min(all.find('\0', start), all.size());
    args.push_back(all.substr(start, nul - start));
    start = nul + 1;
  }
  return args;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

// The loader looks for a program named without a slash in the working folder first, then in
// PATH (as it looks for libraries).
fs::path LocateProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::error_code ec;
  if (fs::exists(name, ec)) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, colon - start)) / name;
    if (colon > start && fs::exists(candidate, ec)) return candidate;
    start = colon + 1;
  }
  return name;
}

fs::path FindExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const std::string interpreter = OwnInterpreter();
  const char* execFn = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  // Started through the loader: the kernel ran the loader itself, which then mapped us.
  const bool viaLoader =
      SameFile(self, interpreter) || (execFn != nullptr && SameFile(execFn, interpreter));
  if (viaLoader) {
    if (const auto program = ProgramOfLoaderCommandLine(OwnCommandLine())) {
      const fs::path real = fs::canonical(LocateProgram(*program), ec);
      if (!ec) return real;
    }
  }
  return self;
}

}  // namespace

std::optional<std::string> ProgramOfLoaderCommandLine(const std::vector<std::string>& args) {
  // Options of ld.so that take a value, and those that stand alone.
  static const std::set<std::string> kWithValue = {
      "--library-path",        "--inhibit-rpath",    "--audit", "--preload", "--argv0",
      "--glibc-hwcaps-prefix", "--glibc-hwcaps-mask"};
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) return arg;
    if (kWithValue.contains(arg)) ++i;  // skip its value
  }
  return std::nullopt;
}

fs::path ExecutablePath() {
  // Worked out once: the working folder may change later, the answer must not.
  static const fs::path path = FindExecutable();
  return path;
}

fs::path MountPointOf(const fs::path& path) {
  std::error_code ec;
  fs::path current = fs::absolute(path, ec).lexically_normal();
  if (current.filename().empty() && current.has_relative_path()) current = current.parent_path();
  struct stat info {};
  if (::stat(current.c_str(), &info) != 0) return current.root_path();
  if (!S_ISDIR(info.st_mode)) current = current.parent_path();
  if (::stat(current.c_str(), &info) != 0) return current.root_path();
  const dev_t device = info.st_dev;
  while (current.has_relative_path()) {
    const fs::path parent = current.parent_path();
    struct stat up {};
    if (::stat(parent.c_str(), &up) != 0 || up.st_dev != device) break;
    current = parent;
  }
  return current;
}

fs::path VolumeRoot(const fs::path& path) {
  const char* discRoot = std::getenv("CORVALE_DISC_ROOT");
  if (discRoot != nullptr && *discRoot != 0) return fs::path(discRoot);
  return MountPointOf(path);
}

}  // namespace corvale::platform
