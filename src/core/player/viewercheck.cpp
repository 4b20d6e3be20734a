/*
 * Decides whether an installed program satisfies a button's required viewer: NormaliseViewerName
 * reduces the platform's product name to a comparable name, ParseDecimal reads version texts, and
 * ViewerMatches combines a case-blind name test with a numeric version test.
 */
#include "core/player/viewercheck.h"

#include "core/player/drivemap.h"

namespace corvale::core {

std::string NormaliseViewerName(std::string_view productName, std::string_view fileDescription) {
  std::string name(productName);
  if (name.find("Operating System") != std::string::npos) name = std::string(fileDescription);
  std::string lower = LowerCp1252(name);
  if (lower.find("adobe reader") != std::string::npos ||
      lower.find("acrobat") != std::string::npos) {
    name = "Adobe Acrobat";
    lower = LowerCp1252(name);
  }
  // Cuts run in this order on the already shortened text; name and lower are resized at the same
  // index so positions found in lower keep pointing into name: "Acme PDF Viewer 5" has " viewer"
  // at 8 and becomes "Acme PDF".
  for (std::string_view cut : {" viewer", " reader", " version", " ver "}) {
    const std::size_t at = lower.find(cut);
    if (at != std::string::npos) {
      name.resize(at);
      lower.resize(at);
    }
  }
  return name;
}

std::optional<double> ParseDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0.0;
  double scale = 0.0;  // 0 before the point, then 0.1, 0.01, ...
  int digits = 0;
  for (char c : text) {
    if (c == '.') {
      if (scale != 0.0) return std::nullopt;
      scale = 0.1;
    } else if (c >= '0' && c <= '9') {
      const double digit = c - '0';
      if (scale == 0.0) {
        // "5.25" reads 5, then the point sets scale 0.1, 2 adds 0.2 and 5 adds 0.05; a second
        // point, an inner blank or any other character gives nothing.
        value = value * 10.0 + digit;
      } else {
        value += digit * scale;
        scale /= 10.0;
      }
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return negative ? -value : value;
}

bool ViewerMatches(std::string_view installedName, std::string_view installedVersion,
                   std::string_view requiredName, std::string_view requiredVersion, bool orAbove) {
  if (!EqualsNoCase(installedName, requiredName)) return false;
  const std::optional<double> installed = ParseDecimal(installedVersion);
  const std::optional<double> required = ParseDecimal(requiredVersion);
  if (!installed || !required) return false;
  // Compared as numbers, so "5" equals "5.0"; with orAbove, "6.1" satisfies "5.0".
  return orAbove ? *installed >= *required : *installed == *required;
}

}  // namespace corvale::core
