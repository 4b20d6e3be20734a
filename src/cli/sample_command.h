#pragma once

#include <QStringList>

namespace corvale::cli {

// corvale sample -o DIR: writes the sample menu set. Returns the exit status (commands.h).
int RunSample(const QStringList& arguments);

}  // namespace corvale::cli
