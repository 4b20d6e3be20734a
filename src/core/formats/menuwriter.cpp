/*
 * Writes a TZVMenu to a menu file through a MenuStream. WriteMenuFile first asks WhyNotStorable
 * whether the format can hold the menu, then opens the stream. It writes the header, the menu
 * settings, one record for each object from 1 to objectCount, the image records and an end byte,
 * in that order. FieldWriter fixes the tag for each kind of value so each setting goes out as a
 * tagged field. A snapshot writes to a scratch stream and leaves out the PNG fields and the real
 * region string. It also writes pixels instead of packed blocks and skips the UI hooks.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "core/formats/menufile.h"
#include "core/foundation/imageblock.h"

namespace corvale::core {

namespace {

// Field tags as the plain ints that WriteField takes.
constexpr int kIntTag = static_cast<int>(FieldTag::IntField);
constexpr int kLongTag = static_cast<int>(FieldTag::LongField);
constexpr int kStringTag = static_cast<int>(FieldTag::StringField);
// The region string spells the background's width and height with four digits each.
constexpr int kMaxRegionSide = 9999;

// Turns typed values into tagged fields; Font always sends its five values in the order name,
// size, bold, italic, underline.
class FieldWriter {
 public:
  explicit FieldWriter(MenuStream& stream) : stream_(stream) {}
  void Int(std::int32_t value) { stream_.WriteField(kIntTag, value); }
  // Takes the same int32 as Int; only the tag marks the field as a long.
  void Long(std::int32_t value) { stream_.WriteField(kLongTag, value); }
  // A string field carries 0 in its numeric slot.
  void String(std::string_view text) { stream_.WriteField(kStringTag, 0, text); }
  void Png(const PngPicture& picture) { WritePngField(stream_, picture); }
  void Font(const FontSpec& font) {
    String(font.name);
    Long(font.size);
    Int(font.bold);
    Int(font.italic);
    Int(font.underline);
  }

 private:
  // Held by reference, so a FieldWriter must not outlive the stream it was built on.
  MenuStream& stream_;
};

// The order of these fields is the settings layout; a snapshot writes one field fewer, because the
// default menu image is dropped.
void WriteSettings(FieldWriter& out, const TZVMenu& menu, bool snapshot) {
  out.String(menu.title);
  out.Int(menu.screenPosition);
  out.Int(menu.accessoryArea.left);
  out.Int(menu.accessoryArea.top);
  out.Int(menu.accessoryArea.width);
  out.Int(menu.accessoryArea.height);
  out.String(menu.defaultMenuText);
  if (!snapshot) out.Png(menu.defaultMenuImage);
  out.Int(menu.builtInSounds);
  out.Int(menu.showTime);
  out.Int(menu.showDate);
  out.Int(menu.clockColour.red);
  out.Int(menu.clockColour.green);
  out.Int(menu.clockColour.blue);
  out.Int(menu.timeLabelPos.left);
  out.Int(menu.timeLabelPos.top);
  out.Int(menu.dateLabelPos.left);
  out.Int(menu.dateLabelPos.top);
  out.Int(menu.defaultButton);
  out.Int(menu.transparentColour);
  out.Int(menu.accessoryAnimationPos.left);
  out.Int(menu.accessoryAnimationPos.top);
  out.Int(menu.animationRate);
  out.Int(menu.animateCaption);
  // A full save writes the region string that WriteMenuFile rebuilds just before this call; a
  // snapshot writes the literal "null" instead.
  out.String(snapshot ? std::string_view("null") : std::string_view(menu.regionString));
  out.Font(menu.timeFont);
  out.Font(menu.dateFont);
  out.Int(menu.accessoryShadow);
  out.Int(menu.accessoryBackColour.red);
  out.Int(menu.accessoryBackColour.green);
  out.Int(menu.accessoryBackColour.blue);
  out.String(menu.expiryYear);
  out.String(menu.expiryMonth);
  out.String(menu.expiryDay);
  out.String(menu.expiryMessage);
}

// Pictures depend on the kind: the three button kinds carry an accessory image, and a text button,
// placed text and placed shape carry an object image. A text button therefore has both. Only a
// placed shape adds the seven shape ints, and a snapshot skips all of these.
void WriteObject(FieldWriter& out, const TZVButton& object, bool snapshot) {
  out.String(object.command);
  out.String(object.arguments);
  out.String(object.accessoryText);
  out.Int(object.left);
  out.Int(object.top);
  out.Int(object.minimizeOnClick);
  out.Int(object.exitOnClick);
  out.Int(object.animationMode);
  out.String(object.shortcutKey);
  out.Int(object.maximizeLaunched);
  out.Int(object.restoreOnClose);
  out.Int(object.kind);
  out.String(object.caption);
  out.Int(object.width);
  out.Int(object.height);
  if (!snapshot) {
    if (object.Is(ObjectKind::GraphicalButton) || object.Is(ObjectKind::WindowsButton) ||
        object.Is(ObjectKind::TextButton)) {
      out.Png(object.accessoryImage);
    }
    if (object.Is(ObjectKind::TextButton) || object.Is(ObjectKind::PlacedText) ||
        object.Is(ObjectKind::PlacedShape)) {
      out.Png(object.objectImage);
    }
    if (object.Is(ObjectKind::PlacedShape)) {
      const ShapeParams& shape = object.shapeParams;
      // The seven shape values go out as plain int fields in this fixed order.
      for (std::int32_t value :
           {shape.shapeType, shape.lineThickness, shape.lineColour, shape.fillStyle,
            shape.fillColour, shape.gradientColour, shape.cornerRounding}) {
        out.Int(value);
      }
    }
  }
  // The viewer fields close every object record, snapshot or not.
  out.Int(object.requiresViewer);
  out.String(object.viewerName);
  out.String(object.viewerVersion);
  out.Int(object.viewerOrAbove);
}

// One frame slot as a tag-5 field. A frame kept packed goes out as the block it was read as;
// a snapshot takes its pixels without keeping them inflated.
void WriteFrame(MenuStream& stream, int object, int state, bool raw, const FrameTable& frames,
                int frame) {
  const auto imageState = static_cast<ImageState>(state);
  // A null result means the slot holds an ordinary bitmap, which Get returns and which is
  // dereferenced unchecked.
  const PackedFrame* packed = frames.Packed(imageState, frame);
  if (packed == nullptr) {
    WriteBitmapField(stream, object, state, raw, *frames.Get(imageState, frame), frame);
  } else if (!raw) {
    WritePackedBitmapField(stream, object, state, frame, packed->Width(), packed->Height(),
                           packed->ZlibStream());
  } else if (packed->Inflated()) {
    WriteBitmapField(stream, object, state, raw, packed->Pixels(), frame);
  } else {
    WriteBitmapField(stream, object, state, raw, packed->Deflated()->Pixels(), frame);
  }
}

// The same records, in the same order, that CountImageRecords counts.
void WriteImages(MenuStream& stream, const TZVMenu& menu, bool raw) {
  const Bitmap placeholder(10, 10, PixelValue(128, 128, 128));
  // Objects after LastImageObject get no image records at all.
  const int last = LastImageObject(menu, raw);
  for (int n = 0; n <= last; ++n) {
    const TZVButton& object = menu.Object(n);
    // Object 0 and graphical buttons write every state and frame up to kMaxFileFrame. For example,
    // if kMaxFileFrame were 3, an object with 5 frames in a state would write frames 0 to 3.
    if (n == 0 || object.Is(ObjectKind::GraphicalButton)) {
      for (int state = 0; state < kImageStates; ++state) {
        const auto imageState = static_cast<ImageState>(state);
        const int frames = std::min(object.frames.CountFrames(imageState), kMaxFileFrame + 1);
        for (int frame = 0; frame < frames; ++frame) {
          WriteFrame(stream, n, state, raw, object.frames, frame);
        }
      }
    } else if (object.Is(ObjectKind::PlacedImage)) {
      // A placed image writes records only when it has an Up frame 1, and then exactly two: frame
      // 0 and frame 1.
      if (object.frames.HasFrame(ImageState::Up, 1)) {
        // A snapshot keeps the unscaled source that frame 0 holds while editing.
        const Bitmap* source = raw ? object.frames.Get(ImageState::Up, 0) : nullptr;
        // In a full save source is null, so frame 0 is always the placeholder.
        WriteBitmapField(stream, n, static_cast<int>(ImageState::Up), raw,
                         source != nullptr ? *source : placeholder, 0);
        WriteFrame(stream, n, static_cast<int>(ImageState::Up), raw, object.frames, 1);
      }
    }
  }
}

// Why the format cannot hold this menu, or nothing when it can.
std::optional<std::string> WhyNotStorable(const TZVMenu& menu, const MenuWriteOptions& options,
                                          int imageCount) {
  // The checks run in order, so the first failing one gives the message. A negative objectCount
  // falls here too, with the "more than" wording.
  if (menu.objectCount < 0 || menu.objectCount > kMaxEditorObjects) {
    return "it has more than " + std::to_string(kMaxEditorObjects) + " objects.";
  }
  // The table also holds object 0, so it needs objectCount + 1 entries.
  if (menu.objects.size() < static_cast<std::size_t>(menu.objectCount) + 1) {
    return "its object table is incomplete.";
  }
  // The image count must fit in a signed 16-bit value; -1, the value passed when images are
  // skipped or cannot be counted, passes.
  if (imageCount > std::numeric_limits<std::int16_t>::max()) {
    return "it has more than " + std::to_string(std::numeric_limits<std::int16_t>::max()) +
           " pictures.";
  }
  // A snapshot needs neither a background nor a region string, so the remaining checks apply only
  // to a full save.
  if (options.snapshot) return std::nullopt;
  // Pictures are written only for objects up to kMaxImageObject, so a later object that has
  // pictures would lose them.
  for (int n = kMaxImageObject + 1; n <= menu.objectCount; ++n) {
    const TZVButton& object = menu.Object(n);
    if ((object.Is(ObjectKind::GraphicalButton) && !object.frames.Empty()) ||
        (object.Is(ObjectKind::PlacedImage) && object.frames.HasFrame(ImageState::Up, 1))) {
      return "object " + std::to_string(n) + " has pictures, and a menu file keeps pictures for " +
             "the first " + std::to_string(kMaxImageObject) +
             " objects only. Move it among the first " + std::to_string(kMaxImageObject) +
             " objects or delete objects before it.";
    }
  }
  const Bitmap* background = menu.Background();
  // A full save builds the region string from the background, so one is required.
  if (background == nullptr) return std::string("it has no background picture.");
  // With a transparent colour of 1 or more, each side must fit in four digits: a 10000-pixel-wide
  // background is refused.
  if (menu.transparentColour >= 1 &&
      (background->width > kMaxRegionSide || background->height > kMaxRegionSide)) {
    return "its background is larger than " + std::to_string(kMaxRegionSide) + " x " +
           std::to_string(kMaxRegionSide) + " pixels, which a see-through shape cannot describe.";
  }
  return std::nullopt;
}

// Shows text in an error box under the stream's caption.
void Tell(MenuStream& stream, const std::string& text) {
  stream.prompter().ShowMessageBox(text, MessageKind::Error, MessageButtons::Ok,
                                   stream.messageCaption());
}

}  // namespace

bool WriteMenuFile(MenuStream& stream, TZVMenu& menu, const MenuWriteOptions& options,
                   std::string_view folder, std::string_view fileName,
                   const MenuWriterHooks& hooks) {
  const std::string path = std::string(folder) + std::string(fileName);
  // True only when the object table is long enough to walk, so CountImageRecords is never run on a
  // short table.
  const bool ableToCount = menu.objectCount >= 0 &&
                           menu.objects.size() >= static_cast<std::size_t>(menu.objectCount) + 1;
  // -1 when images are skipped or cannot be counted; a short table is still refused by
  // WhyNotStorable.
  const int imageCount =
      options.skipImages || !ableToCount ? -1 : CountImageRecords(menu, options.snapshot);
  if (auto reason = WhyNotStorable(menu, options, imageCount)) {
    Tell(stream, "The menu " + path + " could not be saved: " + *reason);
    return false;
  }
  // Only a full save reports cancellation through the saving text hook.
  const auto cancelSaving = [&] {
    if (!options.snapshot && hooks.setSavingText) hooks.setSavingText(kSaveCancelled, 600);
  };

  if (!options.snapshot && hooks.showSavingWindow) hooks.showSavingWindow();
  // A snapshot always goes to a scratch stream, whatever mode the options give.
  const bool opened = stream.OpenMenuStream(
      fileName, folder, options.snapshot ? StreamMode::Scratch : options.mode, options.askOverwrite);
  if (!opened || !stream.IsWriting()) {
    // A declined question leaves no error behind; a file that cannot be made does.
    if (!stream.LastError().empty()) {
      Tell(stream, "The menu file " + path + " could not be created: " + stream.LastError());
    } else if (stream.IsOpen() && !stream.IsWriting()) {
      Tell(stream, "The menu file " + path + " was not opened for writing.");
    }
    // The stream is closed on every failed open, even when it never opened.
    stream.CloseMenuStream();
    cancelSaving();
    return false;
  }
  // The busy cursor is set only after a successful open. No path returns between here and the
  // reset below, so it is always cleared.
  if (hooks.setBusyCursor) hooks.setBusyCursor(true);

  WriteMenuHeader(stream, menu.objectCount, imageCount);
  if (!options.snapshot && hooks.setTabCaption) {
    hooks.setTabCaption(std::string(fileName) + " (" + menu.title + ")");
  }
  if (!options.snapshot) {
    // Rebuilt before the settings are written. This needs a background, which WhyNotStorable
    // guarantees for a full save, and it is why menu is not const.
    menu.regionString = BuildRegionString(*menu.Background(), menu.transparentColour);
  }
  FieldWriter out(stream);
  WriteSettings(out, menu, options.snapshot);
  // Object records start at 1; object 0 appears only through its frames in WriteImages.
  for (int n = 1; n <= menu.objectCount; ++n) WriteObject(out, menu.Object(n), options.snapshot);
  if (!options.skipImages) WriteImages(stream, menu, options.snapshot);
  stream.WriteEndByte();
  // Write failures surface when the stream is closed, so this result decides success.
  const bool written = stream.CloseMenuStream();
  if (hooks.setBusyCursor) hooks.setBusyCursor(false);
  if (!written) {
    Tell(stream, "The menu file " + path + " could not be written: " + stream.LastError());
    cancelSaving();
    return false;
  }
  if (options.snapshot) return true;

  // A missing exit button is only a notice; the save still counts as done.
  if (!HasExitButton(menu)) {
    stream.prompter().ShowMessageBox(kNoExitButtonMessage, MessageKind::Information,
                                     MessageButtons::Ok, stream.messageCaption());
  }
  if (hooks.setSavingText) hooks.setSavingText(kSaved, 200);
  if (hooks.markSaved) hooks.markSaved();
  return true;
}

}  // namespace corvale::core
