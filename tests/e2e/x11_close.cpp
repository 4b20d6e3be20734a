#include "e2e/x11_close.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace corvale::testing::e2e {
namespace {

// A window gone in the meantime is a failed send, not the end of the test program.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool SendDeleteWindow(const std::string& display, unsigned long window) {
  // A busy server now and then refuses a connection.
  Display* connection = nullptr;
  for (int attempt = 0; attempt < 5 && connection == nullptr; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    connection = XOpenDisplay(display.c_str());
  }
  if (connection == nullptr) return false;
  const auto previous = XSetErrorHandler(IgnoreErrors);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
  XSync(connection, False);
  XSetErrorHandler(previous);
  XCloseDisplay(connection);
  return sent != 0;
}

}  // namespace corvale::testing::e2e
