/*
 * Writes and reads the eleven-byte menu head, builds the region string listing the background's
 * see-through runs, counts the image records a save writes, and words the picture-budget message.
 * The head is "MENU", a format byte, the three version bytes, a one-byte object count and a
 * two-byte image count. ReadMenuHeader checks the format byte and major version before it reads
 * the rest. Every number in a region string goes through AppendNumber, so each takes at least four
 * digits.
 */
#include "core/formats/menufile.h"

#include <algorithm>
#include <cstdio>

#include "core/foundation/utils.h"
#include "core/version.h"

namespace corvale::core {

const char* const kNoExitButtonMessage =
    "An exit button was not found on this menu.\r\r"
    "Remember to add a button with no command and \"Exit the"
    "\r"
    "menu system when this button is clicked.\" set to allow"
    "\r"
    "your users to close the menu without executing a command."
    "\r";

namespace {

// 4 magic bytes, format, major, minor and release bytes, one byte of object count and two of image
// count: 4 + 4 + 1 + 2 = 11.
constexpr std::int64_t kHeaderSize = 11;

// Four digits with leading zeros, as "%.4d" gives them; wider numbers keep all their digits.
void AppendNumber(std::string& out, std::int64_t value) {
  // The common case is built by hand: 37 gives "0037" and 9999 gives "9999".
  if (value >= 0 && value <= 9999) {
    const auto v = static_cast<int>(value);
    const char digits[4] = {static_cast<char>('0' + v / 1000),
                            static_cast<char>('0' + v / 100 % 10),
                            static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
    out.append(digits, 4);
    return;
  }
  char text[24];
  // Precision 4 pads integers with zeros to at least four digits: 12345 gives "12345" and -5 gives
  // "-0005". The buffer holds any long long, and a negative return appends nothing.
  const int length = std::snprintf(text, sizeof text, "%.4lld", static_cast<long long>(value));
  out.append(text, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

void WriteMenuHeader(MenuStream& stream, int objectCount, int imageCount) {
  stream.WriteBytes("MENU", 4);
  stream.WriteU8(static_cast<std::uint8_t>(kMenuFormatByte));
  stream.WriteU8(static_cast<std::uint8_t>(kVersionMajor));
  stream.WriteU8(static_cast<std::uint8_t>(kVersionMinor));
  stream.WriteU8(static_cast<std::uint8_t>(kVersionRelease));
  // The object count is stored in a single byte.
  stream.WriteU8(static_cast<std::uint8_t>(objectCount));
  // The image count is stored as a signed 16-bit value; -1 means no image records follow.
  stream.WriteI16(static_cast<std::int16_t>(imageCount));
}

bool ReadMenuHeader(MenuStream& stream, MenuHeader& header) {
  // Reset first, so a refused head leaves every field not yet read at zero.
  header = MenuHeader{};
  bool accepted = false;
  if (stream.Remaining() < kHeaderSize) {
    // Too short to be a menu: nothing is read, so nothing is read past the end.
    stream.SetLoadError();
  } else {
    std::uint8_t magic[4];
    stream.ReadBytes(magic, sizeof magic);
    header.formatByte = stream.ReadU8();
    header.major = stream.ReadU8();
    // Only a format byte of 1 with a major of 6 or above goes on to read the rest of the head.
    accepted = header.formatByte == kMenuFormatByte && header.major >= kOldestReadableMajor;
  }
  if (!accepted) {
    stream.prompter().ShowMessageBox(kNotAMenuMessage, MessageKind::Information, MessageButtons::Ok,
                                     stream.messageCaption());
    return false;
  }
  header.minor = stream.ReadU8();
  header.release = stream.ReadU8();
  header.objectCount = stream.ReadU8();
  header.imageCount = stream.ReadI16();
  return true;
}

std::string BuildRegionString(const Bitmap& background, int paletteIndex) {
  // A palette index of 0 or below means the menu has no see-through colour.
  if (paletteIndex < 1) return "NULL";
  // The palette colour has red and blue swapped before it is compared with the pixels.
  const std::uint32_t seeThrough = SwapRedBlue(QBColor(paletteIndex));
  const std::int64_t width = std::max<std::int32_t>(background.width, 0);
  std::int64_t height = std::max<std::int32_t>(background.height, 0);
  // A picture with no width has no rows to scan.
  if (width == 0) height = 0;
  // A picture whose pixel array is short is scanned as far as it goes.
  if (width > 0) {
    height =
        std::min<std::int64_t>(height, static_cast<std::int64_t>(background.pixels.size()) / width);
  }

  // Enough room for every row in its worst case (alternating pixels), up to a sane bound;
  // beyond that the string grows as usual.
  constexpr std::int64_t kReserveLimit = std::int64_t{16} << 20;
  // 8 characters for the size; per row, 5 for a 'Y' marker plus 8 per run, and alternating pixels
  // give (width + 1) / 2 runs. Width 3 and height 2 give 8 + 2 * (5 + 16) = 50.
  const std::int64_t worstCase = 8 + height * (5 + 8 * ((width + 1) / 2));
  std::string out;
  out.reserve(static_cast<std::size_t>(std::min(worstCase, kReserveLimit)));

  AppendNumber(out, background.width);
  AppendNumber(out, background.height);
  // A marker is written once for each row holding a run, before its first run; starting at 1 means
  // row 1 never gets one.
  std::int64_t lastRow = 1;  // runs of row 1 carry no row marker
  const std::uint32_t* pixels = background.pixels.data();
  for (std::int64_t y = 0; y < height; ++y) {
    const std::uint32_t* begin = pixels + y * width;
    const std::uint32_t* end = begin + width;
    const std::uint32_t* x = begin;
    // Each run is written as its first see-through column and the column just past it, both
    // zero-based. A first row of [A, S, S, B], with S see-through, gives "00010003".
    while ((x = std::find(x, end, seeThrough)) != end) {
      const std::uint32_t* runEnd =
          std::find_if(x, end, [seeThrough](std::uint32_t v) { return v != seeThrough; });
      if (y + 1 != lastRow) {
        out.push_back('Y');
        AppendNumber(out, y + 1);
        lastRow = y + 1;
      }
      AppendNumber(out, x - begin);
      AppendNumber(out, runEnd - begin);
      x = runEnd;
    }
  }
  return out;
}

std::string PictureBudgetText(std::int64_t bytes, std::int64_t budget) {
  constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;
  const auto megabytes = [](std::int64_t value) {
    // Rounds up to whole megabytes: 1 byte shows as "1 MB" and 0 as "0 MB".
    return std::to_string((value + kMegabyte - 1) / kMegabyte) + " MB";
  };
  return "The pictures of this menu would need " + megabytes(bytes) +
         " of memory once decoded, more than the " + megabytes(budget) +
         " a menu's pictures may use; the menu was not loaded.";
}

// Object 0 and graphical buttons add each state's frame sequence, capped at 101 frames (0..100). A
// placed image with an Up frame 1 adds two records, and other kinds add none. Objects past
// LastImageObject are not counted.
int CountImageRecords(const TZVMenu& menu, bool snapshot) {
  int count = 0;
  const int last = LastImageObject(menu, snapshot);
  for (int n = 0; n <= last; ++n) {
    const TZVButton& object = menu.Object(n);
    if (n == 0 || object.Is(ObjectKind::GraphicalButton)) {
      for (int state = 0; state < kImageStates; ++state) {
        count +=
            std::min(object.frames.CountFrames(static_cast<ImageState>(state)), kMaxFileFrame + 1);
      }
    } else if (object.Is(ObjectKind::PlacedImage) && object.frames.HasFrame(ImageState::Up, 1)) {
      count += 2;  // the placeholder and the picture
    }
  }
  return count;
}

}  // namespace corvale::core
