/*
 * Turns a loaded menu and its file head into JSON. MenuFileJson gathers the head fields, the load
 * error flag, the settings from MenuSettingsJson, one ObjectJson entry per object from index 1,
 * and the stored frames listed by Frames. Every stored text goes through a CP1252-to-UTF-8
 * conversion. Each picture shows as its size or, when PictureFiles says the pictures were written,
 * as the name menu_pictures gives it, so the names match the files WriteMenuPictures writes for
 * the same menu.
 */
#include "cli/menu_json.h"

#include <QJsonArray>
#include <QString>

#include "cli/menu_pictures.h"
#include "core/foundation/cp1252.h"

namespace corvale::cli {

namespace {

// Stored texts are CP1252 bytes, and converting them here keeps non-ASCII letters readable in the
// UTF-8 JSON.
QJsonValue Text(const std::string& stored) {
  return QString::fromStdString(core::Cp1252ToUtf8(stored));
}

// A picture takes one of three forms: null when it is empty, the file name when pictures were
// written, and otherwise its decoded size with the stored byte count, such as
// {"width":32,"height":16,"bytes":812}.
QJsonValue Picture(const core::PngPicture& picture, const PictureFiles& pictures,
                   const std::string& name) {
  if (picture.Empty()) return QJsonValue::Null;
  if (pictures.written) return QString::fromStdString(name);
  return QJsonObject{{"width", picture.width},
                     {"height", picture.height},
                     {"bytes", static_cast<qint64>(picture.data.size())}};
}

// Colours become [red, green, blue] and points become [left, top].
QJsonArray Colour(const core::Rgb& rgb) { return {rgb.red, rgb.green, rgb.blue}; }
QJsonArray Position(const core::Point& point) { return {point.left, point.top}; }

QJsonObject Font(const core::FontSpec& font) {
  return {{"name", Text(font.name)},
          {"size", font.size},
          {"bold", font.bold},
          {"italic", font.italic},
          {"underline", font.underline}};
}

// Shape values are shown only for placed shapes, and any other kind gets null. The array keeps
// this fixed order: type, line thickness, line colour, fill style, fill colour, gradient colour,
// corner rounding.
QJsonValue Shape(const core::TZVButton& object) {
  if (!object.Is(core::ObjectKind::PlacedShape)) {
    return QJsonValue::Null;
  }
  const core::ShapeParams& p = object.shapeParams;
  return QJsonArray{p.shapeType,  p.lineThickness,  p.lineColour,    p.fillStyle,
                    p.fillColour, p.gradientColour, p.cornerRounding};
}

// Every frame the reader stored, by object, state and frame.
QJsonArray Frames(const core::TZVMenu& menu, const PictureFiles& pictures) {
  QJsonArray images;
  // Object 0 is walked here even though "objects" leaves it out, so the background and any other
  // frames it holds still appear under "images".
  for (std::size_t object = 0; object < menu.objects.size(); ++object) {
    for (int state = 0; state < core::kImageStates; ++state) {
      for (int frame = 0; frame < core::kFrameSlots; ++frame) {
        const core::Bitmap* picture =
            menu.objects[object].frames.Get(static_cast<core::ImageState>(state), frame);
        // Get gives null for an empty slot, so only stored frames become entries, and an object
        // without frames adds nothing.
        if (picture == nullptr) continue;
        QJsonObject image{{"object", static_cast<int>(object)},
                          {"state", state},
                          {"frame", frame},
                          {"width", picture->width},
                          {"height", picture->height}};
        // The name comes from FrameFileName, which WriteMenuPictures also uses, so the entry names
        // the file written for this frame.
        if (pictures.written) {
          image.insert("picture", QString::fromStdString(
                                      FrameFileName(menu, static_cast<int>(object), state, frame)));
        }
        images.append(image);
      }
    }
  }
  return images;
}

}  // namespace

// Fields keep their stored names, and accessoryArea becomes [left, top, width, height]. With the
// default PictureFiles, the default menu image is shown by its size.
QJsonObject MenuSettingsJson(const core::TZVMenu& menu, const PictureFiles& pictures) {
  const core::AreaRect& area = menu.accessoryArea;
  return {
      {"title", Text(menu.title)},
      {"screenPosition", menu.screenPosition},
      {"accessoryArea", QJsonArray{area.left, area.top, area.width, area.height}},
      {"defaultMenuText", Text(menu.defaultMenuText)},
      {"defaultMenuImage", Picture(menu.defaultMenuImage, pictures, DefaultMenuImageFileName())},
      {"builtInSounds", menu.builtInSounds},
      {"showTime", menu.showTime},
      {"showDate", menu.showDate},
      {"clockColour", Colour(menu.clockColour)},
      {"timeLabelPos", Position(menu.timeLabelPos)},
      {"dateLabelPos", Position(menu.dateLabelPos)},
      {"defaultButton", menu.defaultButton},
      {"transparentColour", menu.transparentColour},
      {"accessoryAnimationPos", Position(menu.accessoryAnimationPos)},
      {"animationRate", menu.animationRate},
      {"animateCaption", menu.animateCaption},
      {"regionString", Text(menu.regionString)},
      {"timeFont", Font(menu.timeFont)},
      {"dateFont", Font(menu.dateFont)},
      {"accessoryShadow", menu.accessoryShadow},
      {"accessoryBackColour", Colour(menu.accessoryBackColour)},
      {"expiryYear", Text(menu.expiryYear)},
      {"expiryMonth", Text(menu.expiryMonth)},
      {"expiryDay", Text(menu.expiryDay)},
      {"expiryMessage", Text(menu.expiryMessage)},
  };
}

// index goes into both "index" and the picture file names, so it has to be the object's position
// in menu.objects for those names to match the written files.
QJsonObject ObjectJson(const core::TZVButton& object, int index, const PictureFiles& pictures) {
  return {
      {"index", index},
      {"command", Text(object.command)},
      {"arguments", Text(object.arguments)},
      {"accessoryText", Text(object.accessoryText)},
      {"left", object.left},
      {"top", object.top},
      {"minimizeOnClick", object.minimizeOnClick},
      {"exitOnClick", object.exitOnClick},
      {"animationMode", object.animationMode},
      {"shortcutKey", Text(object.shortcutKey)},
      {"maximizeLaunched", object.maximizeLaunched},
      {"restoreOnClose", object.restoreOnClose},
      {"kind", object.kind},
      {"caption", Text(object.caption)},
      {"width", object.width},
      {"height", object.height},
      {"shapeParams", Shape(object)},
      {"requiresViewer", object.requiresViewer},
      {"viewerName", Text(object.viewerName)},
      {"viewerVersion", Text(object.viewerVersion)},
      {"viewerOrAbove", object.viewerOrAbove},
      {"accessoryImage", Picture(object.accessoryImage, pictures, AccessoryImageFileName(index))},
      {"objectImage", Picture(object.objectImage, pictures, ObjectImageFileName(index))},
  };
}

QJsonObject MenuFileJson(const core::MenuHeader& header, const core::TZVMenu& menu, bool loadError,
                         const PictureFiles& pictures) {
  QJsonArray objects;
  // Entry 0 of menu.objects is left out of "objects", though its frames still appear under
  // "images". A vector of size 0 or 1 gives an empty array.
  for (std::size_t index = 1; index < menu.objects.size(); ++index) {
    objects.append(ObjectJson(menu.objects[index], static_cast<int>(index), pictures));
  }
  // objectCount and imageCount come from the head and not from menu, so they can differ from the
  // lengths of "objects" and "images".
  QJsonObject json{
      {"format", header.formatByte},
      {"version", QJsonArray{header.major, header.minor, header.release}},
      {"objectCount", header.objectCount},
      {"imageCount", header.imageCount},
      {"loadError", loadError},
      {"menu", MenuSettingsJson(menu, pictures)},
      {"objects", objects},
      {"images", Frames(menu, pictures)},
  };
  // The folder is added as given, and only when pictures were written; otherwise the key is
  // absent.
  if (pictures.written) json.insert("pictures", pictures.folder);
  return json;
}

}  // namespace corvale::cli
