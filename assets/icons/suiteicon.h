#pragma once

#include <QIcon>
#include <QString>
#include <array>

// The suite's icon, as the programs' windows show it and as the installer puts it into the
// user's hicolor icon theme under its themed name.
namespace corvale::icons {

inline constexpr const char* kThemedIconName = "corvale";
inline constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// The compiled-in files: the PNG of one of kIconSizes, and the drawing itself.
QString IconResource(int size);
QString ScalableIconResource();

// Every PNG size in one icon, for QApplication::setWindowIcon.
QIcon SuiteIcon();

}  // namespace corvale::icons
