#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/foundation/bitmap.h"

// The menu document: one menu window design and its objects.
namespace corvale::core {

// Limits of the document model.
inline constexpr int kMaxPlayerObjects = 100;  // objects a menu the player shows may have
inline constexpr int kMaxEditorObjects = 200;  // objects the editor admits while editing
inline constexpr int kMaxImageObject = 100;    // image records cover objects 0..100
inline constexpr int kImageStates = 4;
inline constexpr int kFrameSlots = 102;    // frame indices 0..101 in memory
inline constexpr int kMaxFileFrame = 100;  // files use frame indices 0..100
inline constexpr int kMaxScreenPosition = 10;
inline constexpr int kShapeParamCount = 7;

enum class ObjectKind : std::int32_t {
  GraphicalButton = 0,
  WindowsButton = 1,
  TextButton = 2,
  PlacedImage = 3,
  PlacedText = 4,
  PlacedShape = 5,
};

enum class ImageState : std::int32_t { Up = 0, Active = 1, Down = 2, Accessory = 3 };

enum class AnimationMode : std::int32_t {
  NoAnimation = 0,
  RandomFrames = 1,
  ScrollUpOnce = 2,
  ScrollUpContinuously = 3,
  CycleOnce = 4,
  CycleContinuously = 5,
};

// The editor's captions, by value; empty for a value outside the enumeration.
const char* ObjectKindCaption(std::int32_t kind);
const char* AnimationModeCaption(std::int32_t mode);
const char* ScreenPositionLabel(std::int32_t position);

// A frame read from a menu file and kept as its deflated block until its pixels are first asked
// for. The block was checked when it was read; copies of a frame table share it and, once
// inflated, its pixels.
class PackedFrame {
 public:
  PackedFrame(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> zlibStream);
  // A frame whose block was just inflated into pixels (of width x height).
  PackedFrame(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> zlibStream,
              Bitmap pixels);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  // The zlib stream of width x height pixels, as the file stored it.
  const std::vector<std::uint8_t>& ZlibStream() const { return *stream_; }
  // The pixels, inflated on the first call from any thread. A block that does not inflate after
  // all (it was checked on reading) gives a grey frame of the same size.
  const Bitmap& Pixels() const;
  bool Inflated() const { return inflated_.load(std::memory_order_acquire); }
  // The same block with its pixels not yet inflated.
  std::shared_ptr<const PackedFrame> Deflated() const;

 private:
  PackedFrame(std::int32_t width, std::int32_t height,
              std::shared_ptr<const std::vector<std::uint8_t>> stream);

  std::int32_t width_;
  std::int32_t height_;
  std::shared_ptr<const std::vector<std::uint8_t>> stream_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> inflated_{false};
  mutable Bitmap pixels_;
};

// The frames of one object: per state, frame slots 0..101. A state's sequence runs from frame 0
// to the first missing frame. A slot holds a picture or a frame kept packed; copies of a table
// share the pictures, which no slot ever changes in place.
class FrameTable {
 public:
  // The stored picture, or nullptr for an empty slot. A packed frame is inflated here.
  const Bitmap* Get(ImageState state, int frame) const;
  // Stores a picture (an empty one clears the slot). Frames outside 0..101 are refused.
  bool Set(ImageState state, int frame, Bitmap picture);
  bool SetPacked(ImageState state, int frame, std::shared_ptr<const PackedFrame> packed);
  // The slot's packed frame, or nullptr when it holds a picture made in memory or nothing.
  const PackedFrame* Packed(ImageState state, int frame) const;
  bool HasFrame(ImageState state, int frame) const;
  // Frames from 0 up to the first missing one.
  int CountFrames(ImageState state) const;
  void Clear();
  bool Empty() const;
  // Lets the pixels of packed frames go; they are inflated again when next asked for.
  void Deflate();
  // Bytes of pixels held for packed frames that were inflated.
  std::int64_t InflatedPackedBytes() const;
  bool operator==(const FrameTable&) const;

 private:
  // Pictures never change in a slot (Set replaces them), so copies of a table share them.
  struct Slot {
    std::shared_ptr<const Bitmap> picture;
    std::shared_ptr<const PackedFrame> packed;
    bool Filled() const { return packed != nullptr || picture != nullptr; }
  };
  std::array<std::vector<Slot>, kImageStates> states_;
};

// Style flags are kept as stored: -1 switches a style on, any other value leaves it off.
struct FontSpec {
  std::string name;
  std::int32_t size = 0;  // points
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  bool operator==(const FontSpec&) const = default;
};

// The seven values a placed shape is drawn from; colours have red in the low byte.
struct ShapeParams {
  std::int32_t shapeType = 0;
  std::int32_t lineThickness = 0;
  std::int32_t lineColour = 0;
  std::int32_t fillStyle = 0;
  std::int32_t fillColour = 0;
  std::int32_t gradientColour = 0;
  std::int32_t cornerRounding = 0;
  bool operator==(const ShapeParams&) const = default;
};

// One object of a menu. Texts are Windows-1252 bytes as stored; rich texts are RTF.
struct TZVButton {
  FrameTable frames;
  std::int32_t animationMode = 0;
  std::string caption;
  std::string arguments;
  std::string command;
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::string shortcutKey;
  std::int32_t minimizeOnClick = 0;
  std::int32_t restoreOnClose = 0;
  std::string accessoryText;
  std::int32_t kind = 0;
  std::int32_t maximizeLaunched = 0;
  std::int32_t exitOnClick = 0;
  std::int32_t requiresViewer = 0;
  std::string viewerName;
  std::string viewerVersion;
  std::int32_t viewerOrAbove = 0;
  PngPicture objectImage;
  PngPicture accessoryImage;
  // Position on the background, held by the controls in the programs.
  std::int32_t left = 0;
  std::int32_t top = 0;
  // Editor's working fields.
  ShapeParams shapeParams;
  double fillOpacity = 1.0;
  double lineOpacity = 1.0;

  bool Is(ObjectKind k) const { return kind == static_cast<std::int32_t>(k); }
  // A graphical, Windows or text button: the kinds that run commands.
  bool IsButton() const {
    return Is(ObjectKind::GraphicalButton) || Is(ObjectKind::WindowsButton) ||
           Is(ObjectKind::TextButton);
  }
  bool operator==(const TZVButton&) const = default;
};

struct Point {
  std::int32_t left = 0;
  std::int32_t top = 0;
  bool operator==(const Point&) const = default;
};

struct Rgb {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  bool operator==(const Rgb&) const = default;
  // red + 256 * green + 65536 * blue
  std::uint32_t Colour() const {
    return static_cast<std::uint32_t>(red) + 256u * static_cast<std::uint32_t>(green) +
           65536u * static_cast<std::uint32_t>(blue);
  }
};

struct AreaRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const AreaRect&) const = default;
};

// One menu. Flags are kept as the file stores them (1/0); each reader of them applies its own
// rule. objects[0] stands for the menu itself: its Up frame 0 is the background; objects
// 1..objectCount follow. objects.size() == objectCount + 1 always.
struct TZVMenu {
  std::vector<TZVButton> objects = std::vector<TZVButton>(1);
  std::int32_t objectCount = 0;
  std::int32_t animationRate = 100;
  std::int32_t animateCaption = 0;  // exactly 1 turns it on
  std::int32_t defaultButton = 0;
  std::string defaultMenuText;
  PngPicture defaultMenuImage;
  std::int32_t screenPosition = 0;
  std::string title;
  std::int32_t transparentColour = 0;  // palette index 1..15, 0 or less: none
  std::string expiryYear;
  std::string expiryMonth;
  std::string expiryDay;
  std::string expiryMessage;
  std::int32_t builtInSounds = 0;  // non-zero: on
  AreaRect accessoryArea;
  Point accessoryAnimationPos;
  std::int32_t showTime = 0;  // non-zero: visible
  std::int32_t showDate = 0;
  Rgb clockColour;
  Point timeLabelPos;
  Point dateLabelPos;
  FontSpec timeFont;
  FontSpec dateFont;
  std::string regionString;
  std::int32_t accessoryShadow = 0;
  Rgb accessoryBackColour;

  // Sets objectCount and sizes the table; objects beyond the new count are dropped, new ones
  // are empty.
  void SetObjectCount(int count);
  TZVButton& Object(int index) { return objects[static_cast<std::size_t>(index)]; }
  const TZVButton& Object(int index) const { return objects[static_cast<std::size_t>(index)]; }
  // Object 0's Up frame 0, or nullptr.
  const Bitmap* Background() const { return objects[0].frames.Get(ImageState::Up, 0); }

  bool operator==(const TZVMenu&) const = default;
};

// True when some object has an empty command and a non-zero exitOnClick.
bool HasExitButton(const TZVMenu& menu);

}  // namespace corvale::core
