#pragma once

#include <QPixmap>
#include <cstdint>
#include <unordered_map>

// Frames turned into pixmaps once, for a window that shows a menu's objects (the player's
// window, the editor's canvas); an object's entries go when its pictures change.
namespace corvale::pictures {

class FramePixmapCache {
 public:
  const QPixmap* Find(int object, int state, int frame) const;
  const QPixmap& Store(int object, int state, int frame, QPixmap pixmap);
  void ForgetObject(int object);
  // Every object numbered first or higher (their records moved).
  void ForgetObjectsFrom(int first);
  void ForgetFrame(int object, int state, int frame);
  void Clear() { pixmaps_.clear(); }
  std::size_t Size() const { return pixmaps_.size(); }

 private:
  static std::uint64_t Key(int object, int state, int frame) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(object)) << 32) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(state)) << 16) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(frame) & 0xFFFFu);
  }
  std::unordered_map<std::uint64_t, QPixmap> pixmaps_;
};

}  // namespace corvale::pictures
