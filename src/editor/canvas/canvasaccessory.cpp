/*
 * Keeps the canvas's accessory text area in step with the menu: index 0 stands for the menu's
 * default text and other indexes for buttons, accessoryStale_ marks pictures to render again
 * later, and ShowAccessoryContent renders what is stale before setting the pixmap. TrackHover
 * calls it as the pointer moves between buttons and the background, and hoverObject_ records what
 * is shown so repeated hovers do nothing.
 */
#include "editor/canvas/menucanvas.h"
#include "richtext/renderpng.h"

// The accessory text area and the content preview of the button under the pointer.
namespace corvale::editor {

namespace {

// Buttons (not placed objects) carry accessory content.
bool IsButton(const core::TZVButton& object) {
  return object.Is(core::ObjectKind::GraphicalButton) ||
         object.Is(core::ObjectKind::WindowsButton) || object.Is(core::ObjectKind::TextButton);
}

}  // namespace

// Geometry comes from the menu's accessoryArea in logical units, negative sizes clamped to 0; the
// default content is then shown and the area raised above other items.
void MenuCanvas::ApplyAccessoryArea() {
  const core::AreaRect& area = menu_.accessoryArea;
  accessoryText_->setGeometry(Logical(area.left), Logical(area.top),
                              std::max(0, Logical(area.width)), std::max(0, Logical(area.height)));
  hoverObject_ = 0;
  ShowAccessoryContent(0);
  accessoryText_->show();
  accessoryText_->raise();
}

void MenuCanvas::MarkAccessoryForRendering(int object) {
  if (object >= 0 && object < static_cast<int>(accessoryStale_.size())) {
    accessoryStale_[static_cast<std::size_t>(object)] = true;
  }
}

void MenuCanvas::RenderAccessoryImage(int object) {
  if (!ModelHas(object)) return;
  const core::AreaRect& area = menu_.accessoryArea;
  // The flag is cleared even when the area is empty and nothing is rendered; pictures are made at
  // the area's menu size, not its logical size.
  accessoryStale_[static_cast<std::size_t>(object)] = false;
  if (area.width <= 0 || area.height <= 0) return;
  const std::uint32_t backdrop = menu_.accessoryBackColour.Colour();
  const int depth = richtext::MenuShadowDepth(menu_.accessoryShadow);
  if (object == 0) {
    menu_.defaultMenuImage = richtext::RenderRichTextPng(menu_.defaultMenuText, area.width,
                                                         backdrop, depth, area.height);
  } else {
    core::TZVButton& record = menu_.Object(object);
    record.accessoryImage =
        richtext::RenderRichTextPng(record.accessoryText, area.width, backdrop, depth, area.height);
  }
}

void MenuCanvas::ShowAccessoryContent(int object) {
  // A negative or unknown index falls back to the default content.
  if (object < 0 || !ModelHas(object)) object = 0;
  const bool stale = accessoryStale_[static_cast<std::size_t>(object)];
  if (object == 0) {
    if (stale) RenderAccessoryImage(0);
    // The same picture shown again (an undo of a move) keeps its pixmap.
    if (!(shownAccessory_ == 0 && shownDefault_ == menu_.defaultMenuImage &&
          !accessoryText_->Picture().isNull())) {
      accessoryText_->SetPicture(PngPixmap(menu_.defaultMenuImage));
      shownDefault_ = menu_.defaultMenuImage;
    }
  } else {
    const core::TZVButton& record = menu_.Object(object);
    const core::AreaRect& area = menu_.accessoryArea;
    // A picture made for another area size is made again before it is shown.
    const bool sizeDiffers =
        record.accessoryImage.width != area.width || record.accessoryImage.height != area.height;
    if (stale || sizeDiffers) RenderAccessoryImage(object);
    accessoryText_->SetPicture(PngPixmap(record.accessoryImage));
    // Clearing shownDefault_ makes the next return to the default content set its pixmap again.
    shownDefault_ = {};
    // Frame 0 of the accessory state, when the button has one, goes into the separate image
    // widget.
    if (record.frames.HasFrame(core::ImageState::Accessory, 0)) {
      accessoryImage_->SetPicture(FramePixmap(object, core::ImageState::Accessory, 0));
      accessoryImage_->show();
    }
  }
  accessoryText_->SetTag(object);
  hoverObject_ = object;
  shownAccessory_ = object;
}

// -1 matches no object, so the next hover over anything, background included, shows its content
// again.
void MenuCanvas::ForgetHoverObject() { hoverObject_ = -1; }

void MenuCanvas::TrackHover(const CanvasItem& item) {
  switch (item.kind) {
    case CanvasItem::Kind::Object:
      // Only buttons change the content; a placed object under the pointer, or the same button
      // again, leaves it as it is.
      if (item.object != hoverObject_ && ModelHas(item.object) &&
          IsButton(menu_.Object(item.object))) {
        ShowAccessoryContent(item.object);
        emit hoverObjectChanged(item.object);
      }
      break;
    case CanvasItem::Kind::Background:
    case CanvasItem::Kind::AccessoryText:
      // The background and the text area itself return to the default content, reported as -1.
      if (hoverObject_ != 0) {
        ShowAccessoryContent(0);
        emit hoverObjectChanged(-1);
      }
      break;
    default:
      break;
  }
}

}  // namespace corvale::editor
