#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Questions put to the X server directly (Xlib), for what the command-line tools do not show.
namespace corvale::testing::e2e {

// The pixels a window's bounding shape covers, row by row (width x height, 1 = inside), or
// nothing when the window or the shape extension cannot be reached.
std::optional<std::vector<std::uint8_t>> BoundingShapePixels(const std::string& display,
                                                             unsigned long window, int width,
                                                             int height);

// The window's pixels as the screen shows them (0xRRGGBB, row by row), or nothing when the
// window cannot be read.
std::optional<std::vector<std::uint32_t>> WindowPixels(const std::string& display,
                                                       unsigned long window, int width, int height);

// Stands in for a window manager's iconify: a bare X server has no one to act on a client's
// WM_CHANGE_STATE request, so this agent unmaps the window as a window manager does.
class IconifyAgent {
 public:
  explicit IconifyAgent(const std::string& display);
  ~IconifyAgent();
  IconifyAgent(const IconifyAgent&) = delete;
  IconifyAgent& operator=(const IconifyAgent&) = delete;

  bool Running() const { return running_; }
  // How many iconify requests the agent carried out.
  int Requests() const { return requests_; }

 private:
  void Run(void* connection);

  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  bool running_ = false;
  std::thread thread_;
};

}  // namespace corvale::testing::e2e
