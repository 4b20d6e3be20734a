#pragma once

#include <string>

// Closing a window as a window manager's close button does, on a server that has none.
namespace corvale::testing::e2e {

// Sends the window the WM_DELETE_WINDOW message of the WM_PROTOCOLS it takes part in; false
// when the display or the window cannot be reached.
bool SendDeleteWindow(const std::string& display, unsigned long window);

}  // namespace corvale::testing::e2e
