/*
 * Tests of the slot table and the new-menu helpers. Each CreateSlot hands out the next number from
 * 1 upward with a "Menu n" name. CloseSlot marks a slot closed but keeps it in the table, so its
 * number still counts towards the hundred and is not handed out again. GivePlainBackground and
 * RenderDefaultMenuImage fill in a fresh menu's pictures.
 */
#include "editor/document/documentslot.h"

#include <gtest/gtest.h>

#include "core/foundation/pngcodec.h"

namespace corvale::editor {
namespace {

TEST(DocumentTable, NewSlotStartsAsANewMenu) {
  DocumentTable table;
  // A fresh slot has never been saved yet is already marked modified, with nothing selected and
  // empty undo and redo counts.
  DocumentSlot* slot = table.CreateSlot();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->number, 1);
  EXPECT_EQ(slot->fileName, "Menu 1");
  EXPECT_EQ(slot->tabCaption, "Menu 1");
  EXPECT_FALSE(slot->savedBefore);
  EXPECT_TRUE(slot->modified);
  EXPECT_FALSE(slot->closed);
  EXPECT_EQ(slot->selectedObject, kNothingSelected);
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_EQ(slot->redoCount, 0);
  const core::TZVMenu& menu = slot->menu;
  EXPECT_EQ(menu.objectCount, 0);
  // The objects vector holds one element while objectCount is 0, so it carries an entry beyond the
  // counted objects.
  EXPECT_EQ(menu.objects.size(), 1u);
  EXPECT_EQ(menu.transparentColour, 0);
  EXPECT_EQ(menu.animationRate, 100);
  EXPECT_NE(menu.builtInSounds, 0);
  EXPECT_EQ(menu.accessoryShadow, 0);
  EXPECT_EQ(menu.accessoryArea, kNewAccessoryArea);
}

// Closed slots are never handed out again; the 101st menu of a run gets no slot.
TEST(DocumentTable, NumbersAreNeverReusedAndTheTableHoldsOneHundred) {
  DocumentTable table;
  for (int n = 1; n <= 3; ++n) ASSERT_NE(table.CreateSlot(), nullptr);
  table.CloseSlot(2);
  EXPECT_TRUE(table.Slot(2)->closed);
  // OpenSlot returns null for a closed number, while Slot still returns it.
  EXPECT_EQ(table.OpenSlot(2), nullptr);
  DocumentSlot* fourth = table.CreateSlot();
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->number, 4);
  EXPECT_EQ(fourth->fileName, "Menu 4");
  // After slot 2 closes, the next slot is 4, not 2; OpenSlotNumbers skips the closed one.
  EXPECT_EQ(table.OpenSlotNumbers(), (std::vector<int>{1, 3, 4}));

  DocumentSlot* first = table.Slot(1);
  while (table.SlotsUsed() < kMaxDocumentSlots) ASSERT_NE(table.CreateSlot(), nullptr);
  // SlotsUsed counts closed slots too: slot 2 is among the hundred, so the loop stops once "Menu
  // 100" exists.
  EXPECT_TRUE(table.Full());
  EXPECT_EQ(table.Slot(100)->fileName, "Menu 100");
  EXPECT_EQ(table.CreateSlot(), nullptr);
  EXPECT_EQ(table.SlotsUsed(), 100);
  // Slot accepts only 1 to 100; both 0 and 101 give null.
  EXPECT_EQ(table.Slot(101), nullptr);
  EXPECT_EQ(table.Slot(0), nullptr);
  // Slots stay where they are while the table fills, so pages may keep references to them.
  EXPECT_EQ(table.Slot(1), first);
}

TEST(DocumentTable, ClosingFreesTheMenuPictures) {
  DocumentTable table;
  DocumentSlot* slot = table.CreateSlot();
  GivePlainBackground(slot->menu);
  table.CloseSlot(slot->number);
  // The slot pointer is still valid after closing; only the menu's background has been released.
  EXPECT_EQ(slot->menu.Background(), nullptr);
}

TEST(NewMenu, PlainBackgroundHasTheNewMenuSize) {
  core::TZVMenu menu;
  GivePlainBackground(menu);
  const core::Bitmap* background = menu.Background();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->width, kNewMenuWidth);
  EXPECT_EQ(background->height, kNewMenuHeight);
  // Opposite corners share one colour, which points to a single plain fill.
  EXPECT_EQ(background->At(0, 0), background->At(kNewMenuWidth - 1, kNewMenuHeight - 1));
}

TEST(NewMenu, DefaultTextImageIsFortyPixelsSquare) {
  core::TZVMenu menu;
  RenderDefaultMenuImage(menu);
  EXPECT_EQ(menu.defaultMenuImage.width, 40);
  EXPECT_EQ(menu.defaultMenuImage.height, 40);
  // The stored data is PNG bytes, and its decoded size agrees with the width and height kept
  // beside it.
  const auto decoded = core::DecodePng(menu.defaultMenuImage.data);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 40);
  EXPECT_EQ(decoded->height, 40);
}

TEST(NewMenu, Captions) {
  // New menus are named by number; saved menus show the file name with the title in brackets.
  EXPECT_EQ(NewMenuName(12), "Menu 12");
  EXPECT_EQ(SavedMenuCaption("a.mnu", "Main"), "a.mnu (Main)");
}

}  // namespace
}  // namespace corvale::editor
