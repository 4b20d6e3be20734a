#pragma once

#include <string>
#include <vector>

namespace corvale::setup {

// Runs a program (searched in PATH) with its output discarded; true when it ran and exited 0.
bool RunProgram(const std::vector<std::string>& args);

}  // namespace corvale::setup
