#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/deferredframes.h"
#include "core/formats/menu.h"
#include "core/foundation/fieldio.h"

// The .mnu file: head, settings, object records, image records, end byte.
namespace corvale::core {

inline constexpr int kMenuFormatByte = 1;
inline constexpr int kOldestReadableMajor = 6;
inline constexpr int kCurrentMenuMajor = 8;

inline constexpr const char* kNotAMenuMessage =
    "This is not an Autorun Corvale Version 6 or above file. If you have created the menu in a "
    "previous version of Autorun Corvale, you can use the Menu Conversion Wizard available from "
    "Tandry Software's site to convert the file to Version 6 format.";
inline constexpr const char* kMenuCouldNotBeReadEditor = "Menu file could not be read.";
inline constexpr const char* kMenuNotFound = "Menu not found.";
inline constexpr const char* kErrorLoadingMenuData = "Error loading binary menu data.";
inline constexpr const char* kNoBackgroundMessage =
    "No background image could be found, menu could not be loaded.";
inline constexpr const char* kSaveCancelled = "Save cancelled...";
inline constexpr const char* kSaved = "Saved!";
extern const char* const kNoExitButtonMessage;

// Memory the pictures of one menu may take once decoded (frames at four bytes a pixel, PNG
// pictures as RGBA). Each frame may be large, but a file a few megabytes long must not be able to
// make a reader allocate gigabytes; a menu beyond this is refused before a frame is inflated.
inline constexpr std::int64_t kPictureBudget = std::int64_t{1} << 30;

// The message for a menu whose pictures need bytes, more than budget.
std::string PictureBudgetText(std::int64_t bytes, std::int64_t budget = kPictureBudget);

struct MenuHeader {
  int formatByte = 0;
  int major = 0;
  int minor = 0;
  int release = 0;
  int objectCount = 0;
  int imageCount = 0;  // -1: no image records follow; frames already held are kept
};

// "MENU", format byte 1, the product's major, minor and release, object count, image count.
void WriteMenuHeader(MenuStream& stream, int objectCount, int imageCount);
// Reads the head; a wrong format byte or a version below 6 shows the version message and
// gives false.
bool ReadMenuHeader(MenuStream& stream, MenuHeader& header);

// "NULL" for a palette index below 1; otherwise the background's size and see-through runs.
std::string BuildRegionString(const Bitmap& background, int paletteIndex);

// Menu files hold the frames of objects 0..100; undo snapshots, which only the editor reads back,
// hold those of every object it admits, so no picture is lost on undo.
inline int LastImageObject(const TZVMenu& menu, bool snapshot) {
  const int last = std::min(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  return snapshot ? last : std::min(kMaxImageObject, last);
}

// Frames that the image records of a save (or a snapshot) hold.
int CountImageRecords(const TZVMenu& menu, bool snapshot = false);

struct MenuWriteOptions {
  StreamMode mode = StreamMode::Write;
  bool askOverwrite = false;
  bool skipImages = false;
  bool snapshot = false;  // an undo snapshot, written as scratch (StreamMode::Scratch)
};

// The editor's side of saving; every hook may be left empty.
struct MenuWriterHooks {
  std::function<void()> showSavingWindow;
  std::function<void(std::string_view text, int closeAfterMs)> setSavingText;
  std::function<void(bool busy)> setBusyCursor;
  std::function<void(std::string_view caption)> setTabCaption;
  std::function<void()> markSaved;  // clears the document's modified mark
};

// Writes the document as a version-8 file (or an undo snapshot). False when the overwrite was
// declined, the file could not be written, or the menu cannot be stored (messages through the
// stream's prompter; the old file stays as it was).
bool WriteMenuFile(MenuStream& stream, TZVMenu& menu, const MenuWriteOptions& options,
                   std::string_view folder, std::string_view fileName,
                   const MenuWriterHooks& hooks = {});

struct MenuReadOptions {
  bool snapshot = false;
  int maxObjects = kMaxEditorObjects;  // objects beyond this are read and dropped
  // Deflated frames for which this is true are not inflated: their frame slots get a
  // placeholder (DeferredPlaceholder) and their records go to the report's deferredFrames.
  std::function<bool(int object, int state, int frame)> defer = {};
  // For callers that never look at pixels (sizes, commands, where the menu ends): image records
  // are stepped over, each frame slot gets a placeholder of its size without pixels, and the
  // picture budget does not apply.
  bool skipImageData = false;
  // Deflated frames stay in their slots as their blocks (PackedFrame), checked as they are
  // read; the frames a menu shows first (every Up frame 0, a placed image's picture) are
  // inflated at once. Frames of
  // raw records (snapshots, version 6) are read as pictures.
  bool packFrames = false;
  // With skipImageData: each deflated frame is still inflated, piece by piece into a small
  // window, so that damaged pixel data is found without holding any frame.
  bool checkImageData = false;
  // Decoded bytes the menu's pictures (kept objects' PNG pictures and every frame record,
  // deferred ones included) may need; beyond it no image record is read.
  std::int64_t pictureBudget = kPictureBudget;
};

struct MenuReadReport {
  MenuHeader header;
  int imagesRead = 0;
  bool imagesStopped = false;    // an image record was bad; the rest were not read
  int objectsDropped = 0;        // records beyond maxObjects
  std::int64_t endPosition = 0;  // where the end byte stands
  // Decoded bytes of the pictures, counted before the frames are read (0 with skipImageData).
  std::int64_t pictureBytes = 0;
  bool overBudget = false;  // pictureBytes beyond the budget: load error set, no frame read
  std::vector<DeferredFrame> deferredFrames;  // in file order
};

// Reads settings, objects and image records after a head that ReadMenuHeader accepted, in the
// order of the head's version (9 and later read as 8), into menu. The image records' heads are
// checked against the picture budget before any frame is read. Sets the load error flag on
// bad data and stops reading images at the first bad record. Frames are kept when the image
// count is -1, otherwise replaced. Versions 6 and 7 are converted to the current document.
void ReadMenuBody(MenuStream& stream, TZVMenu& menu, const MenuHeader& header,
                  const MenuReadOptions& options, MenuReadReport& report);

// The editor's side of reading; every hook may be left empty.
struct MenuReaderHooks {
  std::function<void(std::string_view folder, std::string_view fileName)> openDocument;
  std::function<void(std::string_view caption)> setTabCaption;
  std::function<void()> closeDocument;
  // Snapshots carry no shape pictures: each placed shape is drawn again from its values.
  std::function<void(TZVButton& shape)> renderShape;
  // Version 6 and 7 files carry no text pictures: they are rendered from the converted texts.
  std::function<void(TZVMenu& menu)> renderConverted;
};

// Reads folder + fileName into menu with the editor's messages. True when a menu was loaded
// (possibly with damage reported); false when nothing usable was read, and at once when the
// stream is already busy with another file.
bool ReadMenuFile(MenuStream& stream, TZVMenu& menu, std::string_view fileName,
                  std::string_view folder, bool snapshot, const MenuReaderHooks& hooks = {},
                  MenuReadReport* report = nullptr);

}  // namespace corvale::core
