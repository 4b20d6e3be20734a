/*
 * Turns a JSON description of a menu into a core menu, collecting every error and warning with the
 * path of the field that caused it instead of stopping at the first one. ReadMenuDescription
 * parses the text and reports a syntax error by line and column. It then hands the root object to
 * a Reader, which checks the top-level fields and picks the pictures' folder. The Reader decodes
 * every named picture up front, in parallel and under a memory budget, then reads the menu
 * settings, each object by its place in the list, and the images entries. Last, it checks the
 * frame sequences and supplies a plain background when none was given. The Reader also records
 * which text, shape and accessory pictures were left out, so that DrawMissingPictures can render
 * them afterwards.
 */
#include "cli/menu_description.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "cli/menu_pictures.h"
#include "cli/tool_files.h"
#include "core/formats/menufile.h"
#include "core/formats/newmenu.h"
#include "core/formats/plainrtf.h"
#include "core/foundation/cp1252.h"
#include "core/graphics/scaling.h"
#include "core/graphics/shaperender.h"
#include "richtext/renderpng.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

using core::ImageState;
using core::ObjectKind;

// Positions on the background and sizes, within what a picture side may be.
constexpr int kMaxPosition = kMaxPictureSide;
// Pictures decoded at the same time.
constexpr unsigned kMaxDecoders = 4;
constexpr int kMaxAnimationRate = 60000;  // a minute between frames
constexpr int kMaxFontSize = 1638;
constexpr int kMaxShadowDepth = 5;
constexpr int kMaxTransparentColour = 15;
constexpr int kMaxColourValue = 0xFFFFFF;
// A button's flags are written -1/0, the viewer's and the menu's 1/0; true stands for that.
constexpr int kOnMinusOne = -1;
constexpr int kOnOne = 1;
// Where the editor puts the first object it inserts; every object left without a place goes there.
constexpr int kFirstCascadeOffset = 8;
// 16 << 20 is 16,777,216 bytes; the message shifts it back down and says "larger than 16 MB".
constexpr std::int64_t kMaxTextFileBytes = std::int64_t{16} << 20;

// Index k holds the name Kind accepts for kind k, and kKindWords at the same index is the phrase
// Images uses for an object of that kind, so both tables follow the kind numbers 0..5.
constexpr const char* kKindNames[] = {"GraphicalButton", "WindowsButton", "TextButton",
                                      "PlacedImage",     "PlacedText",    "PlacedShape"};
constexpr const char* kKindWords[] = {"a graphical button", "a Windows button", "a text button",
                                      "a placed image",     "a placed text",    "a placed shape"};

std::string Str(const QString& text) { return text.toStdString(); }

// A JSON value as the messages show what was found.
std::string Shown(const QJsonValue& value) {
  // Numbers and strings are written as compact JSON, so a string keeps its quotes and escapes;
  // anything else is named by its type.
  switch (value.type()) {
    case QJsonValue::Undefined:
      return "nothing";
    case QJsonValue::Null:
      return "null";
    case QJsonValue::Bool:
      return value.toBool() ? "true" : "false";
    case QJsonValue::Double: {
      // A lone value cannot be a JSON document, so it is wrapped in an array and the brackets are
      // cut off: 3.5 becomes "[3.5]" and then "3.5".
      const QJsonArray wrapped{value};
      QByteArray text = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
      return text.mid(1, text.size() - 2).toStdString();
    }
    case QJsonValue::String: {
      QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
      return text.mid(1, text.size() - 2).toStdString();
    }
    case QJsonValue::Array:
      return "an array";
    case QJsonValue::Object:
      return "an object";
  }
  // Reached only if the type is outside the enumeration, which the switch covers case by case.
  return "nothing";
}

// For example, Range(0, 255) gives "0..255", the form the messages use.
std::string Range(std::int64_t low, std::int64_t high) {
  return std::to_string(low) + ".." + std::to_string(high);
}

// Reads one description into result_. Read moves result_ out when it returns, so each Reader
// serves a single Read.
class Reader {
 public:
  explicit Reader(const fs::path& folder) : folder_(folder), pictureFolder_(folder) {}

  MenuDescription Read(const QJsonObject& root);

 private:
  void Error(const std::string& path, const std::string& text) {
    // With an empty path the message stands alone; otherwise it reads like "menu.title: expected
    // text, got 3".
    result_.errors.push_back(path.empty() ? text : path + ": " + text);
  }
  void Expected(const std::string& path, const std::string& what, const QJsonValue& got) {
    Error(path, "expected " + what + ", got " + Shown(got));
  }
  void Warn(const std::string& path, const std::string& text) {
    result_.warnings.push_back(path + ": " + text);
  }

  // Fields of an object that the description may name; the others are refused.
  void CheckKnown(const QJsonObject& object, const std::string& path,
                  std::initializer_list<const char*> known);

  std::optional<std::int64_t> Integer(const QJsonValue& value, const std::string& path,
                                      std::int64_t low, std::int64_t high);
  void Int(const QJsonObject& object, const char* key, const std::string& path,
           std::int32_t& target, std::int64_t low, std::int64_t high);
  void Flag(const QJsonObject& object, const char* key, const std::string& path,
            std::int32_t& target, int on);
  std::optional<std::string> Cp1252(const QString& text, const std::string& path);
  void Text(const QJsonObject& object, const char* key, const std::string& path,
            std::string& target);
  void RichText(const QJsonObject& object, const char* key, const std::string& path,
                std::string& target);
  void Pair(const QJsonObject& object, const char* key, const std::string& path,
            core::Point& target);
  void Colour(const QJsonObject& object, const char* key, const std::string& path,
              core::Rgb& target);
  void Font(const QJsonObject& object, const char* key, const std::string& path,
            core::FontSpec& target);
  // False when the picture is to be drawn (the field is absent).
  bool Picture(const QJsonObject& object, const char* key, const std::string& path,
               core::PngPicture& target);
  fs::path PicturePath(const QString& name) const;
  // Decodes every picture the description names, several at a time, before it is read.
  void Preload(const QJsonObject& root);
  // Nothing when the pictures are over the budget (said once).
  std::optional<LoadedPicture> Load(const QString& name, PictureUse use);

  void Settings(const QJsonObject& settings);
  void Object(const QJsonObject& json, int number, const std::string& path);
  void Kind(const QJsonObject& json, const std::string& path, core::TZVButton& object);
  void Shape(const QJsonObject& json, const std::string& path, core::TZVButton& object);
  void Images(const QJsonArray& images);
  void CheckFrames();

  fs::path folder_;
  fs::path pictureFolder_;
  MenuDescription result_;
  // Bound to a member of result_, which is declared first and so already exists when this
  // reference is set.
  core::TZVMenu& menu_ = result_.menu;
  // The images entry that gave each frame: object, state, frame -> entry.
  std::map<std::tuple<int, int, int>, int> frameEntries_;
  bool backgroundGiven_ = false;
  // Decoded pictures, keyed by the full path string and the use. Load removes each entry the first
  // time it is asked for.
  std::map<std::pair<std::string, PictureUse>, LoadedPicture> preloaded_;
  // Set by Preload when the pictures would exceed the budget. From then on every Load returns
  // nothing, so no picture is decoded and the budget is reported only once.
  bool overBudget_ = false;
};

void Reader::CheckKnown(const QJsonObject& object, const std::string& path,
                        std::initializer_list<const char*> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const bool listed = std::any_of(known.begin(), known.end(), [&](const char* name) {
      return it.key() == QLatin1String(name);
    });
    // A misspelt key is reported with its full path, for example "menu.titel"; at the root the
    // path is empty, so the key appears alone.
    if (!listed) Error(path + (path.empty() ? "" : ".") + Str(it.key()), "unknown field");
  }
}

std::optional<std::int64_t> Reader::Integer(const QJsonValue& value, const std::string& path,
                                            std::int64_t low, std::int64_t high) {
  const double number = value.toDouble();
  // 12 and 12.0 pass; 12.5 fails the floor test, and 300 fails against 0..255, giving "expected an
  // integer 0..255, got 300".
  if (!value.isDouble() || std::floor(number) != number || number < static_cast<double>(low) ||
      number > static_cast<double>(high)) {
    Expected(path, "an integer " + Range(low, high), value);
    return std::nullopt;
  }
  return static_cast<std::int64_t>(number);
}

void Reader::Int(const QJsonObject& object, const char* key, const std::string& path,
                 std::int32_t& target, std::int64_t low, std::int64_t high) {
  // An absent key, or a value that fails the check, leaves the target as it was, so defaults from
  // NewMenu or NewObject survive.
  if (!object.contains(key)) return;
  if (auto value = Integer(object.value(key), path + "." + key, low, high)) {
    target = static_cast<std::int32_t>(*value);
  }
}

void Reader::Flag(const QJsonObject& object, const char* key, const std::string& path,
                  std::int32_t& target, int on) {
  if (!object.contains(key)) return;
  const QJsonValue value = object.value(key);
  if (value.isBool()) {
    // true is written as the field's own "on" value: -1 for button flags and 1 for the viewer's
    // and the menu's.
    target = value.toBool() ? on : 0;
    return;
  }
  const double number = value.toDouble();
  if (!value.isDouble() || std::floor(number) != number || number < INT32_MIN ||
      number > INT32_MAX) {
    Expected(path + "." + key, "true, false or an integer", value);
    return;
  }
  // An integer is kept exactly as given, so a description printed with -1 or 1 reads back
  // unchanged.
  target = static_cast<std::int32_t>(number);
}

std::optional<std::string> Reader::Cp1252(const QString& text, const std::string& path) {
  // When the whole text converts, its bytes are returned; everything after this line only builds
  // the error message.
  if (auto bytes = core::Utf8ToCp1252(Str(text))) return bytes;
  // Name the first character the code page lacks.
  for (const uint code : text.toUcs4()) {
    // Each code point is tried on its own; the first that fails is named, with %04X padding to at
    // least four digits, as in "U+4E2D".
    const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    if (!core::Utf8ToCp1252(Str(one))) {
      char number[16];
      std::snprintf(number, sizeof number, "U+%04X", code);
      Error(path, "expected text in Windows-1252, got \"" + Str(one) + "\" (" + number +
                      "), which it cannot hold");
      return std::nullopt;
    }
  }
  // Reached when every character converts alone but the whole text does not; the message then
  // names no character.
  Error(path, "expected text in Windows-1252");
  return std::nullopt;
}

void Reader::Text(const QJsonObject& object, const char* key, const std::string& path,
                  std::string& target) {
  if (!object.contains(key)) return;
  const QJsonValue value = object.value(key);
  const std::string at = path + "." + key;
  if (!value.isString()) {
    Expected(at, "text", value);
    return;
  }
  if (auto bytes = Cp1252(value.toString(), at)) target = std::move(*bytes);
}

// Rich text: the RTF itself, {"file": "name.rtf"} or {"text": "plain words"}.
void Reader::RichText(const QJsonObject& object, const char* key, const std::string& path,
                      std::string& target) {
  if (!object.contains(key)) return;
  const QJsonValue value = object.value(key);
  const std::string at = path + "." + key;
  if (value.isString()) {
    if (auto bytes = Cp1252(value.toString(), at)) target = std::move(*bytes);
    return;
  }
  // toObject gives an empty object for any non-object value, so isObject is also tested below;
  // size 1 rules out giving "file" and "text" together.
  const QJsonObject form = value.toObject();
  const bool fromFile = form.contains("file");
  const bool plain = form.contains("text");
  if (!value.isObject() || form.size() != 1 || (!fromFile && !plain)) {
    Expected(at, "RTF text, {\"file\": \"NAME.rtf\"} or {\"text\": \"plain text\"}", value);
    return;
  }
  if (plain) {
    const QJsonValue words = form.value("text");
    if (!words.isString()) {
      Expected(at + ".text", "text", words);
      return;
    }
    if (auto bytes = Cp1252(words.toString(), at + ".text")) {
      // Plain words are first brought into the code page and then wrapped as RTF with the default
      // plain-text format.
      target = core::PlainTextToRtf(*bytes, core::PlainTextFormat{});
    }
    return;
  }
  const QJsonValue name = form.value("file");
  if (!name.isString() || name.toString().isEmpty()) {
    Expected(at + ".file", "the name of an .rtf file", name);
    return;
  }
  // An RTF file is looked up in the description's own folder, not in the pictures' folder.
  const fs::path file = folder_ / HostPath(name.toString());
  std::vector<std::uint8_t> bytes;
  std::string error = ReadProblem(file);
  std::error_code ec;
  // The size is checked before reading, so a huge file is refused without being loaded into
  // memory.
  if (error.empty() && fs::file_size(file, ec) > static_cast<std::uintmax_t>(kMaxTextFileBytes)) {
    error = "larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB";
  }
  if (!error.empty() || !ReadWholeFile(file, bytes, error)) {
    Error(at + ".file", "cannot read '" + file.string() + "': " + error);
    return;
  }
  const std::string text(bytes.begin(), bytes.end());
  // rfind with position 0 tests only the prefix: the file must begin with "{\rtf". Its bytes are
  // then stored as they are, with no code page conversion.
  if (text.rfind("{\\rtf", 0) != 0) {
    Error(at + ".file", "'" + file.string() + "' is not an RTF file");
    return;
  }
  target = text;
}

void Reader::Pair(const QJsonObject& object, const char* key, const std::string& path,
                  core::Point& target) {
  if (!object.contains(key)) return;
  const QJsonValue value = object.value(key);
  const std::string at = path + "." + key;
  // Exactly two numbers are required. The target changes only when both are valid, so a half-good
  // pair keeps the old point.
  if (!value.isArray() || value.toArray().size() != 2) {
    Expected(at, "[left, top]", value);
    return;
  }
  const QJsonArray pair = value.toArray();
  // Positions may be negative as well as positive, bounded by the largest picture side either way.
  auto left = Integer(pair[0], at + "[0]", -kMaxPosition, kMaxPosition);
  auto top = Integer(pair[1], at + "[1]", -kMaxPosition, kMaxPosition);
  if (left && top) target = {static_cast<std::int32_t>(*left), static_cast<std::int32_t>(*top)};
}

void Reader::Colour(const QJsonObject& object, const char* key, const std::string& path,
                    core::Rgb& target) {
  if (!object.contains(key)) return;
  const QJsonValue value = object.value(key);
  const std::string at = path + "." + key;
  // Each channel must be 0..255, and all three must be valid before the colour is replaced.
  if (!value.isArray() || value.toArray().size() != 3) {
    Expected(at, "[red, green, blue]", value);
    return;
  }
  const QJsonArray rgb = value.toArray();
  auto red = Integer(rgb[0], at + "[0]", 0, 255);
  auto green = Integer(rgb[1], at + "[1]", 0, 255);
  auto blue = Integer(rgb[2], at + "[2]", 0, 255);
  if (red && green && blue) {
    target = {static_cast<std::int32_t>(*red), static_cast<std::int32_t>(*green),
              static_cast<std::int32_t>(*blue)};
  }
}

void Reader::Font(const QJsonObject& object, const char* key, const std::string& path,
                  core::FontSpec& target) {
  if (!object.contains(key)) return;
  const QJsonValue value = object.value(key);
  const std::string at = path + "." + key;
  if (!value.isObject()) {
    Expected(at, "a font {\"name\", \"size\", \"bold\", \"italic\", \"underline\"}", value);
    return;
  }
  const QJsonObject font = value.toObject();
  // Unknown font keys are reported. Each known one is read on its own, so a font that names only
  // "size" keeps its other values.
  CheckKnown(font, at, {"name", "size", "bold", "italic", "underline"});
  Text(font, "name", at, target.name);
  Int(font, "size", at, target.size, 0, kMaxFontSize);
  // Font styles use the button convention, so true is stored as -1.
  Flag(font, "bold", at, target.bold, kOnMinusOne);
  Flag(font, "italic", at, target.italic, kOnMinusOne);
  Flag(font, "underline", at, target.underline, kOnMinusOne);
}

// Preload and Load both build paths here, so the two strings match as keys of preloaded_;
// pictureFolder_ must therefore not change after Preload.
fs::path Reader::PicturePath(const QString& name) const { return pictureFolder_ / HostPath(name); }

void Reader::Preload(const QJsonObject& root) {
  std::vector<std::pair<std::string, PictureUse>> jobs;
  // Names that are not non-empty strings are skipped here; Picture and Images report them when the
  // fields are read.
  const auto add = [&](const QJsonValue& name, PictureUse use) {
    if (name.isString() && !name.toString().isEmpty()) {
      jobs.emplace_back(PicturePath(name.toString()).string(), use);
    }
  };
  add(root.value("menu").toObject().value("defaultMenuImage"), PictureUse::StoredPng);
  for (const QJsonValue& object : root.value("objects").toArray()) {
    add(object.toObject().value("accessoryImage"), PictureUse::StoredPng);
    add(object.toObject().value("objectImage"), PictureUse::StoredPng);
  }
  for (const QJsonValue& image : root.value("images").toArray()) {
    add(image.toObject().value("picture"), PictureUse::Frame);
  }
  // Every use of a picture holds its own pixels: their sum, from the files' heads, is checked
  // before anything is decoded.
  std::sort(jobs.begin(), jobs.end());
  std::int64_t bytes = 0;
  // jobs is sorted, so equal pairs sit together and upper_bound finds the end of each run. For [a,
  // a, b], i=0 gives uses=2 and i=2 gives uses=1, so bytes = 2·size(a) + size(b).
  for (std::size_t i = 0, uses = 1; i < jobs.size(); i += uses) {
    uses = static_cast<std::size_t>(std::upper_bound(jobs.begin() + static_cast<std::ptrdiff_t>(i),
                                                     jobs.end(), jobs[i]) -
                                    jobs.begin()) -
           i;
    bytes += DecodedBytes(jobs[i].first) * static_cast<std::int64_t>(uses);
  }
  if (bytes > core::kPictureBudget) {
    constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;
    // The total is rounded up to whole megabytes: 1.5 MB is reported as 2.
    Error("pictures",
          "the pictures would need " + std::to_string((bytes + kMegabyte - 1) / kMegabyte) +
              " MB once decoded, more than the " +
              std::to_string(core::kPictureBudget / kMegabyte) + " MB a menu's pictures may use");
    overBudget_ = true;
    return;
  }
  // Once the budget holds, each path and use is decoded only once, however many times it is named.
  jobs.erase(std::unique(jobs.begin(), jobs.end()), jobs.end());
  std::vector<LoadedPicture> results(jobs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic counter hands out each index once. Each thread writes only the result slots it
    // drew, so no lock guards results.
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      results[i] = LoadPicture(jobs[i].first, jobs[i].second);
    }
  };
  // At least one worker counting this thread, at most four, and never more than there are jobs.
  // With no jobs the value is 0, and work on this thread simply finds nothing.
  const unsigned helpers = std::min({std::max(std::thread::hardware_concurrency(), 1u),
                                     kMaxDecoders, static_cast<unsigned>(jobs.size())});
  std::vector<std::thread> threads;
  // The loop starts at 1 because the calling thread runs work too.
  for (unsigned k = 1; k < helpers; ++k) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < jobs.size(); ++i) preloaded_[jobs[i]] = std::move(results[i]);
}

std::optional<LoadedPicture> Reader::Load(const QString& name, PictureUse use) {
  if (overBudget_) return std::nullopt;
  const fs::path path = PicturePath(name);
  const auto found = preloaded_.find({path.string(), use});
  // A picture that was not preloaded, or whose entry an earlier use already took, is decoded here
  // on the calling thread.
  if (found == preloaded_.end()) return LoadPicture(path, use);
  // Taken by its first use; a picture named again is read again.
  LoadedPicture loaded = std::move(found->second);
  preloaded_.erase(found);
  return loaded;
}

bool Reader::Picture(const QJsonObject& object, const char* key, const std::string& path,
                     core::PngPicture& target) {
  // True means the field was present, even if it was bad. That keeps a failed picture from being
  // replaced by a drawn one.
  if (!object.contains(key)) return false;
  const QJsonValue value = object.value(key);
  const std::string at = path + "." + key;
  if (value.isNull()) {
    // null explicitly clears the picture, and it still counts as given, so nothing is drawn in its
    // place.
    target = {};
    return true;
  }
  if (!value.isString() || value.toString().isEmpty()) {
    // An object here most likely holds picture data printed inline, so the message points to
    // printing pictures as files instead.
    Expected(at,
             "the name of a PNG file or null" +
                 std::string(value.isObject() ? " (run 'corvale info' with --pictures)" : ""),
             value);
    return true;
  }
  std::optional<LoadedPicture> loaded = Load(value.toString(), PictureUse::StoredPng);
  // Nothing comes back only when the budget was exceeded, which Preload has already reported.
  if (!loaded) return true;
  if (!loaded->error.empty()) {
    Error(at, loaded->error);
  } else {
    target = std::move(loaded->png);
    ++result_.pictureFiles;
  }
  return true;
}

void Reader::Settings(const QJsonObject& settings) {
  const std::string at = "menu";
  CheckKnown(settings, at,
             {"title",
              "screenPosition",
              "accessoryArea",
              "defaultMenuText",
              "defaultMenuImage",
              "builtInSounds",
              "showTime",
              "showDate",
              "clockColour",
              "timeLabelPos",
              "dateLabelPos",
              "defaultButton",
              "transparentColour",
              "accessoryAnimationPos",
              "animationRate",
              "animateCaption",
              "regionString",
              "timeFont",
              "dateFont",
              "accessoryShadow",
              "accessoryBackColour",
              "expiryYear",
              "expiryMonth",
              "expiryDay",
              "expiryMessage"});
  Text(settings, "title", at, menu_.title);
  Int(settings, "screenPosition", at, menu_.screenPosition, 0, core::kMaxScreenPosition);
  if (settings.contains("accessoryArea")) {
    const QJsonValue value = settings.value("accessoryArea");
    const QJsonArray area = value.toArray();
    // toArray gives an empty array for any other value, so isArray is tested as well. Width and
    // height may be 0 but not negative.
    if (!value.isArray() || area.size() != 4) {
      Expected(at + ".accessoryArea", "[left, top, width, height]", value);
    } else {
      auto left = Integer(area[0], at + ".accessoryArea[0]", -kMaxPosition, kMaxPosition);
      auto top = Integer(area[1], at + ".accessoryArea[1]", -kMaxPosition, kMaxPosition);
      auto width = Integer(area[2], at + ".accessoryArea[2]", 0, kMaxPictureSide);
      auto height = Integer(area[3], at + ".accessoryArea[3]", 0, kMaxPictureSide);
      if (left && top && width && height) {
        menu_.accessoryArea = {static_cast<std::int32_t>(*left), static_cast<std::int32_t>(*top),
                               static_cast<std::int32_t>(*width),
                               static_cast<std::int32_t>(*height)};
      }
    }
  }
  RichText(settings, "defaultMenuText", at, menu_.defaultMenuText);
  // The default menu picture is drawn only when the field is absent; a given file or null
  // suppresses drawing.
  result_.toDraw.defaultMenuImage =
      !Picture(settings, "defaultMenuImage", at, menu_.defaultMenuImage);
  Flag(settings, "builtInSounds", at, menu_.builtInSounds, kOnOne);
  Flag(settings, "showTime", at, menu_.showTime, kOnOne);
  Flag(settings, "showDate", at, menu_.showDate, kOnOne);
  Colour(settings, "clockColour", at, menu_.clockColour);
  Pair(settings, "timeLabelPos", at, menu_.timeLabelPos);
  Pair(settings, "dateLabelPos", at, menu_.dateLabelPos);
  Int(settings, "defaultButton", at, menu_.defaultButton, 0, core::kMaxEditorObjects);
  Int(settings, "transparentColour", at, menu_.transparentColour, 0, kMaxTransparentColour);
  Pair(settings, "accessoryAnimationPos", at, menu_.accessoryAnimationPos);
  // The rate starts at 1, never 0.
  Int(settings, "animationRate", at, menu_.animationRate, 1, kMaxAnimationRate);
  Flag(settings, "animateCaption", at, menu_.animateCaption, kOnOne);
  // The region string follows from the background and the see-through colour.
  if (settings.contains("regionString") && !settings.value("regionString").isString()) {
    Expected(at + ".regionString", "text (it is made again from the background)",
             settings.value("regionString"));
  }
  Font(settings, "timeFont", at, menu_.timeFont);
  Font(settings, "dateFont", at, menu_.dateFont);
  Int(settings, "accessoryShadow", at, menu_.accessoryShadow, 0, kMaxShadowDepth);
  Colour(settings, "accessoryBackColour", at, menu_.accessoryBackColour);
  // The expiry parts are read as text, not as numbers.
  Text(settings, "expiryYear", at, menu_.expiryYear);
  Text(settings, "expiryMonth", at, menu_.expiryMonth);
  Text(settings, "expiryDay", at, menu_.expiryDay);
  Text(settings, "expiryMessage", at, menu_.expiryMessage);
}

void Reader::Kind(const QJsonObject& json, const std::string& path, core::TZVButton& object) {
  const QJsonValue value = json.value("kind");
  const std::string at = path + ".kind";
  for (int kind = 0; kind <= static_cast<int>(ObjectKind::PlacedShape); ++kind) {
    // QJsonValue compares numbers by value, so 2 and 2.0 both match kind 2, while the string "2"
    // matches nothing.
    if (value == QJsonValue(kind) || value == QJsonValue(kKindNames[kind])) {
      object.kind = kind;
      return;
    }
  }
  // On failure object.kind keeps its default, and Object then builds that kind.
  Expected(at, "a kind 0..5 or its name (\"GraphicalButton\" ... \"PlacedShape\")", value);
}

void Reader::Shape(const QJsonObject& json, const std::string& path, core::TZVButton& object) {
  if (!json.contains("shapeParams")) return;
  const QJsonValue value = json.value("shapeParams");
  const std::string at = path + ".shapeParams";
  // Shape values belong only to placed shapes; any other kind may carry the key only with null.
  if (!object.Is(ObjectKind::PlacedShape)) {
    if (!value.isNull()) Error(at, "expected null: only a placed shape has shape values");
    return;
  }
  const QJsonArray values = value.toArray();
  // toArray gives an empty array for any other value, so isArray is tested too. The array must
  // have exactly kShapeParamCount entries.
  if (!value.isArray() || values.size() != core::kShapeParamCount) {
    Expected(at,
             "[shapeType, lineThickness, lineColour, fillStyle, fillColour, gradientColour, "
             "cornerRounding]",
             value);
    return;
  }
  struct Limit {
    std::int32_t core::ShapeParams::*field;
    int low;
    int high;
  };
  // The rows run in the same order as the JSON array, so values[i] is checked against row i and
  // written to the field that row points to.
  static constexpr Limit kLimits[] = {
      {&core::ShapeParams::shapeType, 1, 6},
      {&core::ShapeParams::lineThickness, 0, 12},
      {&core::ShapeParams::lineColour, 0, kMaxColourValue},
      {&core::ShapeParams::fillStyle, 0, 2},
      {&core::ShapeParams::fillColour, 0, kMaxColourValue},
      {&core::ShapeParams::gradientColour, 0, kMaxColourValue},
      {&core::ShapeParams::cornerRounding, 0, 100},
  };
  for (int i = 0; i < core::kShapeParamCount; ++i) {
    const Limit& limit = kLimits[i];
    // Each value is checked on its own. A bad one is reported and leaves that field at NewObject's
    // default while the others are still set.
    if (auto v = Integer(values[i], at + "[" + std::to_string(i) + "]", limit.low, limit.high)) {
      object.shapeParams.*limit.field = static_cast<std::int32_t>(*v);
    }
  }
}

void Reader::Object(const QJsonObject& json, int number, const std::string& path) {
  CheckKnown(json, path,
             {"index",
              "command",
              "arguments",
              "accessoryText",
              "left",
              "top",
              "minimizeOnClick",
              "exitOnClick",
              "animationMode",
              "shortcutKey",
              "maximizeLaunched",
              "restoreOnClose",
              "kind",
              "caption",
              "width",
              "height",
              "shapeParams",
              "requiresViewer",
              "viewerName",
              "viewerVersion",
              "viewerOrAbove",
              "accessoryImage",
              "objectImage"});
  core::TZVButton object;
  if (!json.contains("kind")) {
    Error(path + ".kind", "expected a kind 0..5 or its name, got nothing");
  } else {
    Kind(json, path, object);
  }
  // The object is rebuilt from scratch for its kind, numbered by its place, so only kind survives
  // from the earlier steps. Every later field overrides a default only where the JSON gives it.
  object = core::NewObject(static_cast<ObjectKind>(object.kind), number, kFirstCascadeOffset);
  // The object's number is its place plus one; a differing "index" only draws a warning and is
  // never used.
  if (json.contains("index") && json.value("index") != QJsonValue(number)) {
    Warn(path + ".index", Shown(json.value("index")) + " ignored: this object is number " +
                              std::to_string(number) + ", by its place in the list");
  }
  Text(json, "command", path, object.command);
  Text(json, "arguments", path, object.arguments);
  RichText(json, "accessoryText", path, object.accessoryText);
  Int(json, "left", path, object.left, -kMaxPosition, kMaxPosition);
  Int(json, "top", path, object.top, -kMaxPosition, kMaxPosition);
  Flag(json, "minimizeOnClick", path, object.minimizeOnClick, kOnMinusOne);
  Flag(json, "exitOnClick", path, object.exitOnClick, kOnMinusOne);
  Int(json, "animationMode", path, object.animationMode, 0,
      static_cast<int>(core::AnimationMode::CycleContinuously));
  Text(json, "shortcutKey", path, object.shortcutKey);
  Flag(json, "maximizeLaunched", path, object.maximizeLaunched, kOnMinusOne);
  Flag(json, "restoreOnClose", path, object.restoreOnClose, kOnMinusOne);
  // Only a text button's caption is rich text; the others are plain labels.
  if (object.Is(ObjectKind::TextButton)) {
    // The kind must be known before the caption is read, because it decides between rich and plain
    // text.
    RichText(json, "caption", path, object.caption);
  } else {
    Text(json, "caption", path, object.caption);
  }
  // Width and height start at 1, unlike the accessory area's, which may be 0.
  Int(json, "width", path, object.width, 1, kMaxPictureSide);
  Int(json, "height", path, object.height, 1, kMaxPictureSide);
  Shape(json, path, object);
  Flag(json, "requiresViewer", path, object.requiresViewer, kOnOne);
  Text(json, "viewerName", path, object.viewerName);
  Text(json, "viewerVersion", path, object.viewerVersion);
  Flag(json, "viewerOrAbove", path, object.viewerOrAbove, kOnOne);
  // The toDraw vectors hold count + 1 entries, so they are indexed by object number, with slot 0
  // left for the background.
  const auto index = static_cast<std::size_t>(number);
  // Only what the editor draws is drawn: text and shape pictures, and the accessory pictures
  // of buttons that have an accessory text (the others show the default one).
  const bool accessoryGiven = Picture(json, "accessoryImage", path, object.accessoryImage);
  const bool objectGiven = Picture(json, "objectImage", path, object.objectImage);
  const bool keepsObjectImage = object.Is(ObjectKind::TextButton) ||
                                object.Is(ObjectKind::PlacedText) ||
                                object.Is(ObjectKind::PlacedShape);
  // A menu file keeps no such picture: say so rather than drop it without a word.
  if (!object.accessoryImage.Empty() && !object.IsButton()) {
    Warn(path + ".accessoryImage", "ignored: only buttons keep an accessory picture");
  }
  if (!object.objectImage.Empty() && !keepsObjectImage) {
    Warn(path + ".objectImage",
         "ignored: only text buttons, placed texts and placed shapes keep an object picture");
  }
  // An accessory picture is drawn only for a button that has accessory text and no accessory
  // picture field.
  result_.toDraw.accessoryImage[index] =
      !accessoryGiven && object.IsButton() && !object.accessoryText.empty();
  result_.toDraw.objectImage[index] = !objectGiven && keepsObjectImage;
  menu_.Object(number) = std::move(object);
}

void Reader::Images(const QJsonArray& images) {
  for (int i = 0; i < images.size(); ++i) {
    const std::string at = "images[" + std::to_string(i) + "]";
    if (!images[i].isObject()) {
      Expected(at, "an object {\"object\", \"state\", \"frame\", \"picture\"}", images[i]);
      continue;
    }
    const QJsonObject entry = images[i].toObject();
    CheckKnown(entry, at, {"object", "state", "frame", "width", "height", "picture"});
    // Object 0 is the background; 1..objectCount are the listed objects.
    auto object = Integer(entry.value("object"), at + ".object", 0, menu_.objectCount);
    std::optional<std::int64_t> state;
    // The state is first matched by name. The loop runs only while the value is a string, so a
    // number falls through to the numeric branch.
    for (int s = 0; s < core::kImageStates && entry.value("state").isString(); ++s) {
      if (entry.value("state").toString() == QLatin1String(StateName(s))) state = s;
    }
    if (!state) {
      const QJsonValue value = entry.value("state");
      if (value.isDouble()) {
        state = Integer(value, at + ".state", 0, core::kImageStates - 1);
      } else {
        Expected(at + ".state",
                 "a state 0..3 or its name (\"up\", \"active\", \"down\", "
                 "\"accessory\")",
                 value);
      }
    }
    auto frame = Integer(entry.value("frame"), at + ".frame", 0, core::kMaxFileFrame);
    const QJsonValue name = entry.value("picture");
    // The picture name is checked before the other fields decide anything, so a missing name is
    // reported alongside any bad object, state or frame.
    if (!name.isString() || name.toString().isEmpty()) {
      Expected(at + ".picture", "the name of a PNG file", name);
      continue;
    }
    // Problems with these three were already reported by Integer or Expected.
    if (!object || !state || !frame) continue;
    const int n = static_cast<int>(*object);
    const auto key = std::make_tuple(n, static_cast<int>(*state), static_cast<int>(*frame));
    if (auto earlier = frameEntries_.find(key); earlier != frameEntries_.end()) {
      Error(at, "the same frame as images[" + std::to_string(earlier->second) + "]");
      continue;
    }
    const core::TZVButton& owner = menu_.Object(n);
    const bool placed = owner.Is(ObjectKind::PlacedImage);
    // Object 0, the background, takes frames whatever its kind; among the listed objects only
    // graphical buttons and placed images do.
    if (n > 0 && !owner.Is(ObjectKind::GraphicalButton) && !placed) {
      Error(at + ".object", "object " + std::to_string(n) + " is " +
                                kKindWords[std::clamp(owner.kind, 0, 5)] + ", which has no frames");
      continue;
    }
    // A placed image allows only frames 0 and 1 of the up state; for example, frame 2 or the down
    // state is refused.
    if (placed && (*state != 0 || *frame > 1)) {
      Error(at, "a placed image has up frame 0 (its original) and up frame 1 (its picture) only");
      continue;
    }
    if (n > core::kMaxImageObject) {
      Error(at + ".object", "a menu file keeps pictures for the first " +
                                std::to_string(core::kMaxImageObject) + " objects only");
      continue;
    }
    // The entry is recorded before its file is loaded, so even a frame whose file fails still
    // blocks duplicates and counts in CheckFrames.
    frameEntries_[key] = i;
    std::optional<LoadedPicture> found = Load(name.toString(), PictureUse::Frame);
    if (!found) continue;
    LoadedPicture& loaded = *found;
    if (!loaded.error.empty()) {
      Error(at + ".picture", loaded.error);
      continue;
    }
    ++result_.pictureFiles;
    // Width and height in an entry are only compared with the decoded picture, which is what
    // counts; a mismatch draws a warning.
    for (const char* side : {"width", "height"}) {
      const int actual = side[0] == 'w' ? loaded.frame.width : loaded.frame.height;
      if (entry.contains(side) && entry.value(side) != QJsonValue(actual)) {
        Warn(at + "." + side, Shown(entry.value(side)) + " ignored: the picture's " + side +
                                  " is " + std::to_string(actual));
      }
    }
    // Seeing up frame 0 of object 0 stops Read from putting in a plain background.
    if (n == 0 && *state == 0 && *frame == 0) backgroundGiven_ = true;
    menu_.Object(n).frames.Set(static_cast<ImageState>(*state), static_cast<int>(*frame),
                               std::move(loaded.frame));
  }
}

// Each state's frames run from 0 to the first missing one; a graphical button has its up
// picture and a placed image its picture.
void Reader::CheckFrames() {
  // frameEntries_ holds each frame that passed Images. Frames 0 and 2 of object 3's up state, for
  // instance, report frame 2 because frame 1 is missing.
  for (const auto& [key, entry] : frameEntries_) {
    const auto [n, state, frame] = key;
    // Placed images are exempt: they may give frame 1 alone.
    if (frame > 0 && !frameEntries_.contains({n, state, frame - 1}) &&
        !menu_.Object(n).Is(ObjectKind::PlacedImage)) {
      Error("images[" + std::to_string(entry) + "].frame",
            "frame " + std::to_string(frame) + " follows no frame " + std::to_string(frame - 1) +
                " of object " + std::to_string(n) + "'s " + StateName(state) + " pictures");
    }
  }
  // A missing picture is most often one of the mistakes already named; it is told only once
  // the rest is right.
  const bool earlierMistakes = !result_.errors.empty();
  core::Scaler scaler;
  for (int n = 1; n <= menu_.objectCount; ++n) {
    core::TZVButton& object = menu_.Object(n);
    // Objects are numbered from 1, but their paths use the 0-based place in the JSON array.
    const std::string path = "objects[" + std::to_string(n - 1) + "]";
    const std::string entry = "an images entry for object " + std::to_string(n) + ", up frame ";
    if (object.Is(ObjectKind::GraphicalButton) && !object.frames.HasFrame(ImageState::Up, 0) &&
        !earlierMistakes) {
      Error(path, "a graphical button needs its up picture: " + entry + "0");
    }
    // From here on only placed images are handled; they need frames 0 and 1 both filled.
    if (!object.Is(ObjectKind::PlacedImage)) continue;
    const core::Bitmap* original = object.frames.Get(ImageState::Up, 0);
    const core::Bitmap* shown = object.frames.Get(ImageState::Up, 1);
    if (original == nullptr && shown == nullptr) {
      if (earlierMistakes) continue;
      Error(path, "a placed image needs its picture: " + entry + "0 (the original) or 1");
    } else if (shown == nullptr) {
      // Shown at the object's size, smoothly scaled as the editor scales it.
      core::Bitmap scaled;
      // With only the original given, the shown frame is made from it at the object's width and
      // height.
      scaler.ScaleSmooth(*original, scaled, object.width, true, object.height);
      object.frames.Set(ImageState::Up, 1, std::move(scaled));
    } else if (original == nullptr) {
      // With only the shown picture given, it is copied in as the original too.
      object.frames.Set(ImageState::Up, 0, *shown);
    }
  }
}

MenuDescription Reader::Read(const QJsonObject& root) {
  CheckKnown(root, "",
             {"format", "version", "objectCount", "imageCount", "loadError", "menu", "objects",
              "images", "pictures"});
  // A format is optional, but if given it must equal the menu format byte.
  if (root.contains("format") && root.value("format") != QJsonValue(core::kMenuFormatByte)) {
    Expected("format", std::to_string(core::kMenuFormatByte), root.value("format"));
  }
  if (root.contains("loadError") && root.value("loadError") != QJsonValue(false)) {
    Error("loadError", "expected false: the description was printed from a damaged menu, got " +
                           Shown(root.value("loadError")));
  }
  if (root.contains("pictures")) {
    const QJsonValue value = root.value("pictures");
    if (value.isString() && !value.toString().isEmpty()) {
      // The pictures' folder is relative to the description's folder and must be set before
      // Preload builds its paths.
      pictureFolder_ = folder_ / HostPath(value.toString());
    } else {
      Expected("pictures", "the name of the pictures' folder", value);
    }
  }
  // Preload runs before anything is read, since every later Load takes from its results. NewMenu
  // comes after it, so the reading below starts from a fresh menu.
  Preload(root);
  menu_ = core::NewMenu();
  // Assumed to be drawn until Settings finds a defaultMenuImage field.
  result_.toDraw.defaultMenuImage = true;

  const QJsonValue objectsValue = root.value("objects");
  QJsonArray objects;
  if (objectsValue.isArray()) {
    objects = objectsValue.toArray();
  } else if (!objectsValue.isUndefined()) {
    Expected("objects", "an array of objects", objectsValue);
  }
  if (objects.size() > core::kMaxEditorObjects) {
    Error("objects", "expected at most " + std::to_string(core::kMaxEditorObjects) +
                         " objects, got " + std::to_string(objects.size()));
    // Too many objects: the list is dropped altogether, so none is read.
    objects = QJsonArray();
  }
  const int count = static_cast<int>(objects.size());
  menu_.SetObjectCount(count);
  // Sized by object number, with slot 0 for the background, and cleared to false for objects that
  // fail to read.
  result_.toDraw.objectImage.assign(static_cast<std::size_t>(count) + 1, false);
  result_.toDraw.accessoryImage.assign(static_cast<std::size_t>(count) + 1, false);
  if (root.contains("objectCount") && root.value("objectCount") != QJsonValue(count)) {
    Warn("objectCount", Shown(root.value("objectCount")) + " ignored: " + std::to_string(count) +
                            " objects are listed");
  }

  const QJsonValue settings = root.value("menu");
  if (settings.isObject()) {
    Settings(settings.toObject());
  } else if (!settings.isUndefined()) {
    Expected("menu", "an object with the menu's settings", settings);
  }
  for (int i = 0; i < count; ++i) {
    const std::string path = "objects[" + std::to_string(i) + "]";
    if (objects[i].isObject()) {
      // An object's number is its place plus one.
      Object(objects[i].toObject(), i + 1, path);
    } else {
      Expected(path, "an object", objects[i]);
    }
  }
  // Images come after the objects because they check each owner's kind and the object count.
  const QJsonValue images = root.value("images");
  if (images.isArray()) {
    Images(images.toArray());
  } else if (!images.isUndefined()) {
    Expected("images", "an array of pictures", images);
  }
  // CheckFrames relies on errors being empty only when nothing else went wrong, so it runs after
  // all other reading.
  CheckFrames();
  if (!backgroundGiven_) menu_.Object(0).frames.Set(ImageState::Up, 0, core::PlainBackground());
  return std::move(result_);
}

}  // namespace

// True when at least one picture still has to be drawn, so a caller can tell whether to call
// DrawMissingPictures.
bool PicturesToDraw::Any() const {
  return defaultMenuImage ||
         std::find(objectImage.begin(), objectImage.end(), true) != objectImage.end() ||
         std::find(accessoryImage.begin(), accessoryImage.end(), true) != accessoryImage.end();
}

MenuDescription ReadMenuDescription(const QByteArray& json, const fs::path& folder) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    const QByteArray before = json.left(parseError.offset);
    const auto line = before.count('\n') + 1;
    const auto column = parseError.offset - (before.lastIndexOf('\n') + 1) + 1;
    MenuDescription result;
    result.errors.push_back("line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": " + Str(parseError.errorString()));
    // A syntax error or a non-object root returns with just that one error; nothing else is
    // checked.
    return result;
  }
  if (!document.isObject()) {
    MenuDescription result;
    result.errors.push_back("expected a JSON object describing a menu");
    return result;
  }
  return Reader(folder).Read(document.object());
}

void DrawMissingPictures(core::TZVMenu& menu, const PicturesToDraw& toDraw) {
  const std::uint32_t backdrop = menu.accessoryBackColour.Colour();
  // Every text picture shares the accessory backdrop and a shadow clamped to 0..5.
  const int shadow = std::clamp(menu.accessoryShadow, 0, kMaxShadowDepth);
  const core::AreaRect& area = menu.accessoryArea;
  const auto text = [&](const std::string& rtf, int width, int height) {
    return richtext::RenderRichTextPng(std::string_view(rtf), width, backdrop, shadow, height);
  };
  if (toDraw.defaultMenuImage) {
    // The default menu text is drawn at the accessory area's size.
    menu.defaultMenuImage = text(menu.defaultMenuText, area.width, area.height);
  }
  for (int n = 1; n <= menu.objectCount; ++n) {
    core::TZVButton& object = menu.Object(n);
    const auto index = static_cast<std::size_t>(n);
    // The size is checked before indexing, so a flag vector shorter than the menu's objects is
    // tolerated.
    if (index < toDraw.objectImage.size() && toDraw.objectImage[index]) {
      if (object.Is(ObjectKind::PlacedShape)) {
        core::RenderShape(object);
      } else if (object.Is(ObjectKind::PlacedText)) {
        // A placed text holds its text where buttons hold their accessory text.
        object.objectImage = text(object.accessoryText, object.width, object.height);
      } else if (object.Is(ObjectKind::TextButton)) {
        object.objectImage = text(object.caption, object.width, object.height);
      }
    }
    // The button and accessory-text tests are repeated here, so a flag set for any other object
    // draws nothing.
    if (index < toDraw.accessoryImage.size() && toDraw.accessoryImage[index] && object.IsButton() &&
        !object.accessoryText.empty()) {
      // A button without accessory text shows the default one.
      object.accessoryImage = text(object.accessoryText, area.width, area.height);
    }
  }
}

}  // namespace corvale::cli
