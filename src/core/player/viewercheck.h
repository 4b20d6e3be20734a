#pragma once

#include <optional>
#include <string>
#include <string_view>

// Comparing the viewer a button requires with the one installed.
namespace corvale::core {

// What the platform knows of a program (empty texts when nothing is known).
struct ProgramVersionInfo {
  std::string productName;      // product name (Linux: the desktop entry's Name)
  std::string fileDescription;  // used instead when the product name says "Operating System"
  std::string version;          // major.minor
};

// The product-name rules: "Operating System" -> the file description; "adobe reader" or
// "acrobat" (any case) -> "Adobe Acrobat"; then cut before " viewer", " reader", " version" and
// " ver " in turn (each found without regard to case). "Acme PDF Viewer 5" -> "Acme PDF".
std::string NormaliseViewerName(std::string_view productName, std::string_view fileDescription);

// A text read as a decimal number: optional blanks around, optional sign, digits with at most
// one "." ("5", "5.0", ".5"). Nothing for anything else.
std::optional<double> ParseDecimal(std::string_view text);

// The answer of the viewer check: names equal without regard to case and versions equal as
// decimal numbers (orAbove: installed at least required). A version that is not a decimal
// number answers no.
bool ViewerMatches(std::string_view installedName, std::string_view installedVersion,
                   std::string_view requiredName, std::string_view requiredVersion, bool orAbove);

}  // namespace corvale::core
