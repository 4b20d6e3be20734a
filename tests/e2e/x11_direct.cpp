/*
 * Each pixel query opens its own Xlib connection and closes it before returning, while
 * IconifyAgent keeps one connection on a background thread from construction until destruction.
 * BoundingShapePixels turns the server's list of shape rectangles into a width x height grid of 0
 * and 1. WindowPixels reads the window's image into 0xRRGGBB values. IconifyAgent watches the root
 * window for WM_CHANGE_STATE requests and unmaps each window that asks to be iconic.
 */
#include "e2e/x11_direct.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>

namespace corvale::testing::e2e {

std::optional<std::vector<std::uint8_t>> BoundingShapePixels(const std::string& display,
                                                             unsigned long window, int width,
                                                             int height) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> pixels;
  int eventBase = 0, errorBase = 0;
  // Without the shape extension no grid is made and the result is nothing. Example: width 4,
  // height 3 gives 12 zeros, and a rectangle x=1, y=0, w=2, h=1 sets indices 1 and 2.
  if (XShapeQueryExtension(connection, &eventBase, &errorBase)) {
    int count = 0, ordering = 0;
    XRectangle* rectangles =
        XShapeGetRectangles(connection, window, ShapeBounding, &count, &ordering);
    pixels.emplace(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int i = 0; i < count; ++i) {
      const XRectangle& r = rectangles[i];
      for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
          // A shape reaching outside the window is a failure the caller sees in the count.
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          (*pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)] = 1;
        }
      }
    }
    // A query that returns no rectangles leaves nothing to free.
    if (rectangles != nullptr) XFree(rectangles);
  }
  XCloseDisplay(connection);
  return pixels;
}

std::optional<std::vector<std::uint32_t>> WindowPixels(const std::string& display,
                                                       unsigned long window, int width,
                                                       int height) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return std::nullopt;
  std::optional<std::vector<std::uint32_t>> pixels;
  // A window not (or not wholly) on screen answers BadMatch, which must not end the test.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // XGetImage gives null when the read fails, and the error handler above keeps that from ending
  // the process.
  if (image != nullptr) {
    pixels.emplace();
    pixels->reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The mask keeps the low 24 bits and drops any alpha or padding byte, so values compare as
        // 0xRRGGBB.
        pixels->push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
      }
    }
    XDestroyImage(image);
  }
  // Syncing while the ignoring handler is still set delivers any pending error to it rather than
  // to the previous handler.
  XSync(connection, False);
  XSetErrorHandler(previous);
  XCloseDisplay(connection);
  return pixels;
}

IconifyAgent::IconifyAgent(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  // On a failed connection no thread starts and Running() stays false.
  if (connection == nullptr) return;
  // Clients send WM_CHANGE_STATE to the root window with the structure-notify mask.
  XSelectInput(connection, DefaultRootWindow(connection),
               StructureNotifyMask | SubstructureNotifyMask);
  XSync(connection, False);
  running_ = true;
  // From here the thread alone uses the connection and closes it when Run ends.
  thread_ = std::thread([this, connection] { Run(connection); });
}

IconifyAgent::~IconifyAgent() {
  // Run checks stop_ on each turn, and poll's 20 ms timeout limits how long join waits.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void IconifyAgent::Run(void* opaque) {
  auto* connection = static_cast<Display*>(opaque);
  const Atom changeState = XInternAtom(connection, "WM_CHANGE_STATE", False);
  pollfd watch{ConnectionNumber(connection), POLLIN, 0};
  while (!stop_) {
    // Events Xlib has already buffered do not wake poll on the socket, so the queue is drained
    // first.
    while (XPending(connection) > 0) {
      XEvent event;
      XNextEvent(connection, &event);
      if (event.type == ClientMessage && event.xclient.message_type == changeState &&
          event.xclient.data.l[0] == IconicState) {
        XUnmapWindow(connection, event.xclient.window);
        // The unmap is flushed before the count rises, so a caller that sees Requests() grow knows
        // the request reached the server.
        XFlush(connection);
        ++requests_;
      }
    }
    poll(&watch, 1, 20);
  }
  XCloseDisplay(connection);
}

}  // namespace corvale::testing::e2e
