#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program's version and product name. Corvale's programs carry 8.0.0.build compiled in;
// for another program the name comes from its desktop entry and the version from the Debian
// package that installed it.
namespace corvale::platform {

struct VersionNumbers {
  int major = 0;
  int minor = 0;
  int release = 0;
  int build = 0;
};

// Where the version and name of a program that is not Corvale's come from. The defaults ask
// dpkg and search the XDG application folders; tests give their own.
struct VersionSources {
  // Upstream version text of the package owning the file ("9.1"), empty when none.
  std::function<std::string(const std::string& hostPath)> packageVersion;
  // Folders holding desktop entries, searched in order (XDG_DATA_HOME first).
  std::vector<std::string> applicationFolders;
};
VersionSources DefaultVersionSources();

// The version numbers of a program file, or nothing when it has none.
std::optional<VersionNumbers> ReadVersionNumbers(const std::string& hostPath,
                                                 const VersionSources& sources);

// Format 1 major.minor.release.build, 2 major, 3 major.minor, 4 minor; any other format gives
// the empty text.
std::string FormatVersion(const VersionNumbers& numbers, int format);

// The version of a program file in the given format; empty when it has none. When it has one
// and lastRead is given, the numbers are stored there (left unchanged otherwise).
std::string GetVersionNumber(const std::string& hostPath, int format,
                             VersionNumbers* lastRead = nullptr);
std::string GetVersionNumber(const std::string& hostPath, int format, const VersionSources& sources,
                             VersionNumbers* lastRead = nullptr);

// Product name (company = false) or company name (company = true) of a program file,
// normalised for comparing viewers; empty when unknown.
std::string GetVersionName(const std::string& hostPath, bool company);
std::string GetVersionName(const std::string& hostPath, bool company,
                           const VersionSources& sources);

// The viewer-name rules: "adobe reader" or "acrobat" anywhere → "Adobe Acrobat"; then cut
// before " viewer", " reader", " version", " ver " (each when present, compared in lower case).
std::string NormaliseProductName(std::string_view name);

// Upstream part of a Debian version ("1:2.3.4-5" → "2.3.4") read as numbers; nothing when it
// does not begin with a number.
std::optional<VersionNumbers> ParsePackageVersion(std::string_view debianVersion);

}  // namespace corvale::platform
