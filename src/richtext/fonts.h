#pragma once

// Fonts that menu texts name, resolved to the fonts installed here.
namespace corvale::richtext {

// Maps the Windows fonts menus name (Arial, Tahoma, Segoe UI, Times New Roman, ...) to the
// metric-compatible Liberation fonts or to DejaVu, so that a text lays out alike on every
// machine. Safe to call often; the work is done once. Needs a running QGuiApplication.
void InstallFontSubstitutions();

}  // namespace corvale::richtext
