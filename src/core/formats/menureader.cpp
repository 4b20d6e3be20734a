/*
 * Reads the body that follows an accepted menu head: settings, object records and image records,
 * converting the version 6 and 7 layouts to the current document. BodyReader reads the fields in
 * the file's fixed order, and the layout version decides which fields are present. Settings stores
 * the old default text's formatting, and later Object calls use it to convert accessory texts, so
 * Settings must come first. ReadMenuBody sizes the menu and clears the frames the records will
 * replace. It reads the settings and objects, then totals the decoded picture bytes by stepping
 * over the image records before any frame is inflated. ReadImages then puts each record into its
 * slot as a picture, a packed block, a deferred placeholder or a size-only placeholder.
 * ReadMenuFile adds the editor's checks, hooks and messages around this.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/formats/deferredframes.h"
#include "core/formats/menufile.h"
#include "core/formats/plainrtf.h"
#include "core/foundation/bytes.h"
#include "core/foundation/imageblock.h"

namespace corvale::core {

namespace {

// Versions 9 and later keep the layout of version 8; below 7 only version 6 is known.
int LayoutVersion(int major) { return std::clamp(major, 6, 8); }

// 1 is right, 2 is centre, and any other value, including unknown ones, is left.
TextAlignment AlignmentFromFile(std::int32_t value) {
  switch (value) {
    case 1:
      return TextAlignment::Right;
    case 2:
      return TextAlignment::Centre;
    default:
      return TextAlignment::Left;
  }
}

// Each channel is cut to its low byte and red sits lowest: (255, 128, 0) gives 0x0080FF.
std::uint32_t ColourFromRgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return (static_cast<std::uint32_t>(red) & 0xFF) |
         (static_cast<std::uint32_t>(green) & 0xFF) << 8 |
         (static_cast<std::uint32_t>(blue) & 0xFF) << 16;
}

// An old file's plain text as rich text; an empty text stays empty, since empty means "none".
std::string ConvertPlain(const std::string& text, const PlainTextFormat& format) {
  return text.empty() ? std::string() : PlainTextToRtf(text, format);
}

// One reader serves one body: defaultFormat_, filled by Settings for versions below 8, is then
// used by every Object call.
class BodyReader {
 public:
  BodyReader(MenuStream& stream, int version, bool snapshot)
      : in_(stream), version_(version), snapshot_(snapshot) {}

  void Settings(TZVMenu& menu) {
    menu.title = in_.ReadString();
    menu.screenPosition = in_.ReadInt();
    // Version 8 stores the accessory area, the rich default text, the default image (not in
    // snapshots) and the sound flag here; older files put the plain default text and its format in
    // their place.
    if (version_ >= 8) {
      ReadArea(menu.accessoryArea);
      menu.defaultMenuText = in_.ReadString();
      if (!snapshot_) menu.defaultMenuImage = ReadPngField(in_);
      menu.builtInSounds = in_.ReadInt();
    } else {
      OldDefaultText(menu);
    }
    menu.showTime = in_.ReadInt();
    menu.showDate = in_.ReadInt();
    ReadRgb(menu.clockColour);
    ReadPoint(menu.timeLabelPos);
    ReadPoint(menu.dateLabelPos);
    menu.defaultButton = in_.ReadInt();
    menu.transparentColour = in_.ReadInt();
    ReadPoint(menu.accessoryAnimationPos);
    menu.animationRate = in_.ReadInt();
    menu.animateCaption = in_.ReadInt();
    menu.regionString = in_.ReadString();
    ReadFont(menu.timeFont);
    ReadFont(menu.dateFont);
    menu.accessoryShadow = in_.ReadInt();
    ReadRgb(menu.accessoryBackColour);
    // Files before version 7 have no expiry, so any values left over in the menu are cleared.
    if (version_ >= 7) {
      menu.expiryYear = in_.ReadString();
      menu.expiryMonth = in_.ReadString();
      menu.expiryDay = in_.ReadString();
      menu.expiryMessage = in_.ReadString();
    } else {
      menu.expiryYear.clear();
      menu.expiryMonth.clear();
      menu.expiryDay.clear();
      menu.expiryMessage.clear();
    }
  }

  // Outside snapshots each object is rebuilt from defaults, keeping only its frames. A snapshot
  // reads into the object as it stands, so fields a snapshot does not store, such as the PNG
  // pictures and shape values, keep what they held.
  void Object(TZVButton& object) {
    if (!snapshot_) {
      // Everything but the frames comes from the file; the frames follow the image count.
      FrameTable frames = std::move(object.frames);
      object = TZVButton{};
      object.frames = std::move(frames);
    }
    object.command = in_.ReadString();
    object.arguments = in_.ReadString();
    object.accessoryText = in_.ReadString();
    // Old accessory texts take the format of the menu's default text.
    if (version_ < 8) object.accessoryText = ConvertPlain(object.accessoryText, defaultFormat_);
    object.left = in_.ReadInt();
    object.top = in_.ReadInt();
    object.minimizeOnClick = in_.ReadInt();
    object.exitOnClick = in_.ReadInt();
    object.animationMode = in_.ReadInt();
    object.shortcutKey = in_.ReadString();
    object.maximizeLaunched = in_.ReadInt();
    object.restoreOnClose = in_.ReadInt();
    object.kind = in_.ReadInt();
    object.caption = in_.ReadString();
    object.width = in_.ReadInt();
    object.height = in_.ReadInt();
    if (version_ >= 8) {
      // Snapshots carry no kind fields; the pictures and shape values already held stay.
      if (!snapshot_) KindFields(object);
    } else {
      // Version 7 keeps a text button's formatting in every record; version 6 keeps none.
      PlainTextFormat captionFormat;
      // Version 7 stores the format in every record, text button or not, so it is always read to
      // stay in step. Snapshots and version 6 fall back to a default format.
      if (version_ == 7 && !snapshot_) captionFormat = ReadButtonFormat();
      if (object.Is(ObjectKind::TextButton)) {
        object.caption = ConvertPlain(object.caption, captionFormat);
      }
    }
    // Version 6 has no viewer fields; outside snapshots they stay at their reset values.
    if (version_ >= 7) {
      object.requiresViewer = in_.ReadInt();
      object.viewerName = in_.ReadString();
      object.viewerVersion = in_.ReadString();
      object.viewerOrAbove = in_.ReadInt();
    }
  }

 private:
  void ReadArea(AreaRect& area) {
    area.left = in_.ReadInt();
    area.top = in_.ReadInt();
    area.width = in_.ReadInt();
    area.height = in_.ReadInt();
  }
  void ReadPoint(Point& point) {
    point.left = in_.ReadInt();
    point.top = in_.ReadInt();
  }
  void ReadRgb(Rgb& colour) {
    colour.red = in_.ReadInt();
    colour.green = in_.ReadInt();
    colour.blue = in_.ReadInt();
  }
  void ReadFont(FontSpec& font) {
    font.name = in_.ReadString();
    font.size = in_.ReadLong();
    font.bold = in_.ReadInt();
    font.italic = in_.ReadInt();
    font.underline = in_.ReadInt();
  }

  // Versions 6 and 7: the default text is plain, with its formatting beside it.
  void OldDefaultText(TZVMenu& menu) {
    const std::string plain = in_.ReadString();
    defaultFormat_.fontName = in_.ReadString();
    defaultFormat_.size = in_.ReadLong();
    // Any non-zero flag switches the style on.
    defaultFormat_.bold = in_.ReadInt() != 0;
    defaultFormat_.italic = in_.ReadInt() != 0;
    defaultFormat_.underline = in_.ReadInt() != 0;
    const std::int32_t red = in_.ReadInt();
    const std::int32_t green = in_.ReadInt();
    const std::int32_t blue = in_.ReadInt();
    defaultFormat_.colour = ColourFromRgb(red, green, blue);
    ReadArea(menu.accessoryArea);
    defaultFormat_.alignment = AlignmentFromFile(in_.ReadInt());
    menu.defaultMenuText = ConvertPlain(plain, defaultFormat_);
    // Old files have no default image.
    if (!snapshot_) menu.defaultMenuImage = PngPicture{};
    menu.builtInSounds = 1;  // these versions had no setting: the sounds were always on
  }

  PlainTextFormat ReadButtonFormat() {
    PlainTextFormat format;
    format.fontName = in_.ReadString();
    format.size = in_.ReadInt();
    // Only the low 24 bits are kept as the colour.
    format.colour = static_cast<std::uint32_t>(in_.ReadInt()) & 0xFFFFFF;
    format.alignment = AlignmentFromFile(in_.ReadInt());
    format.bold = in_.ReadInt() != 0;
    format.italic = in_.ReadInt() != 0;
    format.underline = in_.ReadInt() != 0;
    return format;
  }

  // The pictures are read in a fixed order. Buttons have an accessory image, and text buttons,
  // placed texts and shapes an object image; a text button has both, with the accessory image
  // first. A shape's seven values follow in ShapeParams order.
  void KindFields(TZVButton& object) {
    if (object.Is(ObjectKind::GraphicalButton) || object.Is(ObjectKind::WindowsButton) ||
        object.Is(ObjectKind::TextButton)) {
      object.accessoryImage = ReadPngField(in_);
    }
    if (object.Is(ObjectKind::TextButton) || object.Is(ObjectKind::PlacedText) ||
        object.Is(ObjectKind::PlacedShape)) {
      object.objectImage = ReadPngField(in_);
    }
    if (object.Is(ObjectKind::PlacedShape)) {
      ShapeParams& shape = object.shapeParams;
      for (std::int32_t* value :
           {&shape.shapeType, &shape.lineThickness, &shape.lineColour, &shape.fillStyle,
            &shape.fillColour, &shape.gradientColour, &shape.cornerRounding}) {
        *value = in_.ReadInt();
      }
    }
  }

  MenuStream& in_;
  int version_;
  bool snapshot_;
  PlainTextFormat defaultFormat_;
};

// The record at the stream's position, deferred when the options say so, or only its size.
// A deflated record kept as its block: checked, or inflated when the menu shows it first.
bool ReadPackedRecord(MenuStream& stream, const TZVMenu& menu, BitmapFieldRecord& record,
                      std::shared_ptr<const PackedFrame>& packed) {
  // The whole record is read as its deflated block, and the record keeps only its place (object,
  // state, frame).
  DeferredFrame block;
  if (!ReadPackedBitmapField(stream, block)) return false;
  record = BitmapFieldRecord();
  record.object = block.object;
  record.state = block.state;
  record.frame = block.frame;
  // A frame without a positive size gets no packed frame, so its empty picture clears the slot.
  if (block.width <= 0 || block.height <= 0) return true;
  // A menu shows its background and every object's Up frame 0 first, and a placed image's
  // picture, which is its frame 1.
  const bool placedImage = block.object >= 1 && block.object <= menu.objectCount &&
                           menu.Object(block.object).Is(ObjectKind::PlacedImage);
  // Up frame 0 of every object, and Up frame 1 of a placed image, are inflated at once and kept
  // with both their block and their pixels.
  if (block.state == static_cast<int>(ImageState::Up) &&
      (block.frame == 0 || (block.frame == 1 && placedImage))) {
    Bitmap pixels;
    if (!block.Inflate(pixels)) {
      stream.SetLoadError();
      return false;
    }
    packed = std::make_shared<const PackedFrame>(block.width, block.height,
                                                 std::move(block.zlibStream), std::move(pixels));
    return true;
  }
  // Every other block is checked by inflating it to exactly width x height x 4 bytes without
  // keeping the pixels: 10 x 20 must give 800 bytes. A failure sets the load error and stops the
  // image records.
  if (!CheckInflateExact(block.zlibStream, std::int64_t{block.width} * block.height * 4)) {
    stream.SetLoadError();
    return false;
  }
  packed =
      std::make_shared<const PackedFrame>(block.width, block.height, std::move(block.zlibStream));
  return true;
}

bool ReadImageRecord(MenuStream& stream, const TZVMenu& menu, bool raw,
                     const MenuReadOptions& options, BitmapFieldRecord& record,
                     std::optional<DeferredFrame>& deferred,
                     std::shared_ptr<const PackedFrame>& packed) {
  deferred.reset();
  packed.reset();
  // Packing applies only to deflated records, and never together with skipImageData.
  if (options.packFrames && !raw && !options.skipImageData) {
    return ReadPackedRecord(stream, menu, record, packed);
  }
  // Size-only path: the picture has its width and height but no pixels.
  if (options.skipImageData) {
    PackedBitmapField head;
    if (!SkipBitmapField(stream, raw, head, options.checkImageData)) return false;
    record = BitmapFieldRecord();
    record.object = head.object;
    record.state = head.state;
    record.frame = head.frame;
    record.picture.width = head.width;
    record.picture.height = head.height;
    return true;
  }
  int object = 0, state = 0, frame = 0;
  // A record is read whole when it is raw, when there is no defer callback, when its head cannot
  // be peeked, or when the callback declines it.
  if (raw || !options.defer || !PeekBitmapField(stream, object, state, frame) ||
      !options.defer(object, state, frame)) {
    return ReadBitmapField(stream, raw, record);
  }
  // Deferred path: the block goes to the caller and the slot gets a placeholder.
  deferred.emplace();
  if (!ReadPackedBitmapField(stream, *deferred)) return false;
  record = BitmapFieldRecord();
  record.object = deferred->object;
  record.state = deferred->state;
  record.frame = deferred->frame;
  record.picture = DeferredPlaceholder(*deferred);
  return true;
}

// Pixels a PNG picture decodes to, from its IHDR chunk, at four bytes each; 0 for data the
// decoder refuses anyway (no IHDR first, a side beyond what it accepts).
std::int64_t PngDecodedBytes(const PngPicture& picture) {
  constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  constexpr std::uint32_t kMaxSide = 32767;
  const std::vector<std::uint8_t>& data = picture.data;
  // 24 bytes cover the 8-byte signature, the chunk length and type (IHDR at offset 12), then 4
  // bytes each of width and height.
  if (data.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin()) ||
      !std::equal(data.begin() + 12, data.begin() + 16, "IHDR")) {
    return 0;
  }
  const auto bigEndian = [&data](std::size_t at) {
    return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
           std::uint32_t{data[at + 2]} << 8 | std::uint32_t{data[at + 3]};
  };
  const std::uint32_t width = bigEndian(16);
  const std::uint32_t height = bigEndian(20);
  if (width > kMaxSide || height > kMaxSide) return 0;
  // A 100 x 50 picture counts 20000 bytes.
  return std::int64_t{width} * height * 4;
}

// The default image plus both pictures of each kept object; object 0's pictures are not counted.
std::int64_t MenuPngBytes(const TZVMenu& menu) {
  std::int64_t bytes = PngDecodedBytes(menu.defaultMenuImage);
  const int last = std::min(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  for (int n = 1; n <= last; ++n) {
    bytes += PngDecodedBytes(menu.Object(n).accessoryImage) +
             PngDecodedBytes(menu.Object(n).objectImage);
  }
  return bytes;
}

// Decoded bytes of the pictures: the PNG pictures already read plus every image record, whose
// heads are read and blocks stepped over. The stream is back where it was afterwards. A damaged
// record ends the count; reading the records then reports the damage.
std::int64_t PictureBytes(MenuStream& stream, const TZVMenu& menu, int imageCount, bool raw) {
  std::int64_t bytes = MenuPngBytes(menu);
  const std::int64_t start = stream.Position();
  // Remembers whether the flag was already set, so that damage met while counting leaves it as it
  // was; the real read then reports the damage.
  const bool flagged = stream.LoadError();
  for (int i = 0; i < imageCount; ++i) {
    PackedBitmapField head;
    if (!SkipBitmapField(stream, raw, head)) break;
    bytes += std::int64_t{head.width} * head.height * 4;  // each at most kMaxFrameBytes
  }
  if (!flagged) stream.ClearLoadError();
  // The records are then read from the first image record.
  stream.Seek(start);
  return bytes;
}

void ReadImages(MenuStream& stream, TZVMenu& menu, const MenuHeader& header, bool raw,
                const MenuReadOptions& options, MenuReadReport& report) {
  const bool snapshot = options.snapshot;
  for (int i = 0; i < header.imageCount; ++i) {
    BitmapFieldRecord record;
    std::optional<DeferredFrame> deferred;
    std::shared_ptr<const PackedFrame> packed;
    if (!ReadImageRecord(stream, menu, raw, options, record, deferred, packed)) {
      report.imagesStopped = true;
      return;
    }
    // Snapshots may hold objects 0..200, files 0..100; states run 0..3 and frames 0..100. A record
    // outside these sets the load error and stops reading.
    const int lastObject = snapshot ? kMaxEditorObjects : kMaxImageObject;
    if (record.object < 0 || record.object > lastObject || record.state < 0 ||
        record.state >= kImageStates || record.frame < 0 || record.frame > kMaxFileFrame) {
      stream.SetLoadError();
      report.imagesStopped = true;
      return;
    }
    // A record counts as read even when its object was dropped.
    ++report.imagesRead;
    // The stream has moved past the record; its frame, and any deferred block, are discarded.
    if (record.object > menu.objectCount) continue;  // an object that was not kept
    if (deferred) report.deferredFrames.push_back(std::move(*deferred));
    TZVButton& object = menu.Object(record.object);
    const auto state = static_cast<ImageState>(record.state);
    if (packed != nullptr) {
      // A placed image's record also fills Up frame 0, so whichever of its records comes last
      // decides frame 0.
      if (object.Is(ObjectKind::PlacedImage) && !snapshot) {
        object.frames.SetPacked(ImageState::Up, 0, packed);
      }
      object.frames.SetPacked(state, record.frame, std::move(packed));
      continue;
    }
    if (object.Is(ObjectKind::PlacedImage) && !snapshot) {
      // The last record of a placed image, its picture, ends up in frames 0 and 1.
      object.frames.Set(ImageState::Up, 0, record.picture);
    }
    object.frames.Set(state, record.frame, std::move(record.picture));
  }
}

}  // namespace

void ReadMenuBody(MenuStream& stream, TZVMenu& menu, const MenuHeader& header,
                  const MenuReadOptions& options, MenuReadReport& report) {
  report = MenuReadReport{};
  report.header = header;
  const int version = LayoutVersion(header.major);
  // A negative object count reads as no objects.
  const int fileObjects = std::max(header.objectCount, 0);
  // maxObjects is first clamped to 0..200. A file of 150 objects keeps 150 with the default, or
  // 100 with maxObjects 100, giving 50 dropped.
  const int kept = std::min(fileObjects, std::clamp(options.maxObjects, 0, kMaxEditorObjects));
  report.objectsDropped = fileObjects - kept;
  menu.SetObjectCount(kept);
  // Frames are cleared only when image records follow; with an image count of 0 or -1 the frames
  // already held stay.
  if (header.imageCount > 0 && fileObjects > 0) {
    const int last = LastImageObject(menu, options.snapshot);
    for (int n = 0; n <= last; ++n) menu.Object(n).frames.Clear();
  }

  BodyReader reader(stream, version, options.snapshot);
  reader.Settings(menu);
  // Dropped records are read into a throwaway object so that the stream stays in step.
  for (int n = 1; n <= fileObjects; ++n) {
    if (n <= kept) {
      reader.Object(menu.Object(n));
    } else {
      TZVButton dropped;
      reader.Object(dropped);
    }
  }
  // Snapshots and version 6 store raw pixels; the others deflate them.
  const bool raw = options.snapshot || version == 6;
  // The budget check is skipped for skipImageData, where no pixels are held.
  if (!options.skipImageData) {
    report.pictureBytes = PictureBytes(stream, menu, header.imageCount, raw);
    if (report.pictureBytes > options.pictureBudget) {
      report.overBudget = true;
      stream.SetLoadError();
      // PictureBytes has sought back, so the end position is the start of the image records.
      report.endPosition = stream.Position();
      return;
    }
  }
  ReadImages(stream, menu, header, raw, options, report);
  report.endPosition = stream.Position();
}

bool ReadMenuFile(MenuStream& stream, TZVMenu& menu, std::string_view fileName,
                  std::string_view folder, bool snapshot, const MenuReaderHooks& hooks,
                  MenuReadReport* report) {
  // The one stream is busy while a menu is read or written: a second load waits for none.
  if (stream.IsOpen()) return false;
  Prompter& prompter = stream.prompter();
  const std::string& caption = stream.messageCaption();
  // Cleared so that a flag left from an earlier file is not reported here.
  stream.ClearLoadError();
  // Folder and name are joined as they are, so the folder must end with its separator.
  const std::string path = std::string(folder) + std::string(fileName);
  std::error_code ec;
  // An error while checking counts as not found.
  if (!std::filesystem::exists(path, ec)) {
    prompter.ShowMessageBox(kMenuNotFound, MessageKind::Information, MessageButtons::Ok, caption);
    return false;
  }
  MenuHeader header;
  // A refused head has already shown its own version message, so the read failure message follows
  // it.
  if (!stream.OpenMenuStream(fileName, folder, StreamMode::Read, false) ||
      !ReadMenuHeader(stream, header)) {
    stream.CloseMenuStream();
    prompter.ShowMessageBox(kMenuCouldNotBeReadEditor, MessageKind::Error, MessageButtons::Ok,
                            caption);
    return false;
  }
  if (!snapshot && hooks.openDocument) hooks.openDocument(folder, fileName);

  MenuReadReport localReport;
  // Callers that pass no report still get one to check.
  MenuReadReport& result = report != nullptr ? *report : localReport;
  MenuReadOptions options;
  options.snapshot = snapshot;
  // The editor inflates a frame when it is first shown.
  options.packFrames = true;
  ReadMenuBody(stream, menu, header, options, result);
  if (result.overBudget) {
    prompter.ShowMessageBox(PictureBudgetText(result.pictureBytes), MessageKind::Error,
                            MessageButtons::Ok, caption);
    stream.CloseMenuStream();
    if (!snapshot && hooks.closeDocument) hooks.closeDocument();
    return false;
  }
  if (!snapshot && hooks.setTabCaption) {
    hooks.setTabCaption(std::string(fileName) + " (" + menu.title + ")");
  }
  if (result.imagesStopped) {
    // For example "Only 3 of 10 images loaded." after a bad fourth record.
    prompter.ShowMessageBox("Only " + std::to_string(result.imagesRead) + " of " +
                                std::to_string(header.imageCount) + " images loaded.",
                            MessageKind::Warning, MessageButtons::Ok, caption);
  }
  if (stream.LoadError()) {
    prompter.ShowMessageBox(kErrorLoadingMenuData, MessageKind::Warning, MessageButtons::Ok, "");
    // Damage with a background still loads the menu after the warning; only a missing background
    // closes the document.
    if (menu.Background() == nullptr) {
      prompter.ShowMessageBox(kNoBackgroundMessage, MessageKind::Warning, MessageButtons::Ok,
                              caption);
      stream.CloseMenuStream();
      if (hooks.closeDocument) hooks.closeDocument();
      return false;
    }
  }
  // Shapes are drawn after all objects are read, so each one is drawn from its final values.
  if (snapshot && hooks.renderShape) {
    for (int n = 1; n <= menu.objectCount; ++n) {
      if (menu.Object(n).Is(ObjectKind::PlacedShape)) hooks.renderShape(menu.Object(n));
    }
  }
  stream.CloseMenuStream();
  // Conversion runs after the stream is closed, for any file whose major is below 8.
  if (header.major < 8 && hooks.renderConverted) hooks.renderConverted(menu);
  return true;
}

}  // namespace corvale::core

namespace corvale::core {

// Deferred frames: the records read whole, their blocks inflated when needed.
namespace {

constexpr auto kDeferredTag = static_cast<std::uint8_t>(FieldTag::BitmapField);
constexpr std::size_t kHeadBytes = 15;  // marker, object, state, frame, width, height

}  // namespace

// On failure the picture stays an empty Bitmap. The buffer holds width x height pixels, and the
// stream must fill exactly four bytes for each.
bool DeferredFrame::Inflate(Bitmap& picture) const {
  picture = Bitmap();
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint32_t> pixels(count);
  if (!InflateExact(zlibStream, {reinterpret_cast<std::uint8_t*>(pixels.data()), count * 4})) {
    return false;
  }
  picture.width = width;
  picture.height = height;
  picture.pixels = std::move(pixels);
  return true;
}

bool PeekBitmapField(MenuStream& stream, int& object, int& state, int& frame) {
  // Too short a stream gives false without reading.
  if (stream.Remaining() < static_cast<std::int64_t>(1 + kHeadBytes)) return false;
  const std::int64_t start = stream.Position();
  std::array<std::uint8_t, 1 + kHeadBytes> head{};
  // The position is restored whether or not the head is a bitmap field.
  const bool read = stream.ReadBytes(head.data(), head.size());
  stream.Seek(start);
  if (!read || head[0] != kDeferredTag) return false;
  // Object and state are single bytes at offsets 2 and 3, and the frame is a 32-bit value from
  // offset 4.
  object = head[2];
  state = head[3];
  frame = LoadI32(head.data() + 4);
  return true;
}

}  // namespace corvale::core
