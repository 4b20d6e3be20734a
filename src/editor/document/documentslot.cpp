/*
 * Sets up and keeps the editor's document slots. InitNewSlot resets a slot to a new, unsaved and
 * modified menu named after its number. The two menu helpers give a menu its rendered default text
 * picture and its plain background. DocumentTable owns the slots through unique_ptr, so pointers
 * stay valid as the vector grows. A slot's number is its position plus one, and a closed slot
 * stays in the table.
 */
#include "editor/document/documentslot.h"

#include <utility>

#include "core/foundation/bitmap.h"
#include "core/foundation/cp1252.h"
#include "richtext/renderpng.h"

namespace corvale::editor {
namespace {

// Size and colour of the default text picture; the accessory area shows the text itself.
constexpr int kDefaultTextPictureSide = 40;
constexpr std::uint32_t kDefaultTextBackground = 0x000000;

}  // namespace

std::string NewMenuName(int number) { return "Menu " + std::to_string(number); }

std::string SavedMenuCaption(const std::string& fileName, const std::string& title) {
  // The file name is used as it is and only the title is converted; for example "a.mnu" with the
  // title "Main" gives "a.mnu (Main)".
  return fileName + " (" + core::Cp1252ToUtf8(title) + ")";
}

void InitNewSlot(DocumentSlot& slot, int number) {
  // The slot is reset to its defaults first, so fields not set below (folder, disk stamps,
  // objectsDropped, picturesChanged, reloadDeclined) lose whatever an earlier use left in them.
  slot = DocumentSlot{};
  slot.number = number;
  slot.fileName = NewMenuName(number);
  slot.tabCaption = slot.fileName;
  slot.savedBefore = false;
  slot.modified = true;
  slot.closed = false;
  slot.selectedObject = kNothingSelected;
  slot.undoCount = 0;
  slot.redoCount = 0;

  // The default text picture is left unrendered here; RenderDefaultMenuImage needs a
  // QGuiApplication.
  slot.menu = core::NewMenu();
}

void RenderDefaultMenuImage(core::TZVMenu& menu) {
  menu.defaultMenuImage =
      richtext::RenderRichTextPng(std::string_view(menu.defaultMenuText), kDefaultTextPictureSide,
                                  kDefaultTextBackground, 0, kDefaultTextPictureSide);
}

void GivePlainBackground(core::TZVMenu& menu) {
  // Only the first Up frame of object 0 is replaced; its other frames stay as they are.
  menu.Object(0).frames.Set(core::ImageState::Up, 0, core::PlainBackground());
}

DocumentSlot* DocumentTable::CreateSlot() {
  if (Full()) return nullptr;
  auto slot = std::make_unique<DocumentSlot>();
  // The new slot gets the next number: the first slot is 1 and the hundredth is 100. Closed slots
  // stay in the vector, so a number is never given out twice.
  InitNewSlot(*slot, SlotsUsed() + 1);
  slots_.push_back(std::move(slot));
  return slots_.back().get();
}

DocumentSlot* DocumentTable::Slot(int number) {
  if (number < 1 || number > SlotsUsed()) return nullptr;
  // Numbers start at 1, so slot n is stored at index n - 1.
  return slots_[static_cast<std::size_t>(number - 1)].get();
}

const DocumentSlot* DocumentTable::Slot(int number) const {
  if (number < 1 || number > SlotsUsed()) return nullptr;
  return slots_[static_cast<std::size_t>(number - 1)].get();
}

DocumentSlot* DocumentTable::OpenSlot(int number) {
  DocumentSlot* slot = Slot(number);
  return slot != nullptr && !slot->closed ? slot : nullptr;
}

void DocumentTable::CloseSlot(int number) {
  DocumentSlot* slot = Slot(number);
  // An unknown number is ignored.
  if (slot == nullptr) return;
  slot->closed = true;
  slot->selectedObject = kNothingSelected;
  // A closed slot is never shown again: its pictures go now, not at the end of the run.
  slot->menu = core::TZVMenu{};
}

std::vector<int> DocumentTable::OpenSlotNumbers() const {
  std::vector<int> numbers;
  for (const auto& slot : slots_) {
    // Closed slots are skipped; the order is the order in which the slots were created.
    if (!slot->closed) numbers.push_back(slot->number);
  }
  return numbers;
}

}  // namespace corvale::editor
