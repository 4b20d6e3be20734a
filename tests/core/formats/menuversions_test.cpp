/*
 * Reads the fixture's version 6 and 7 menu files and compares them with a document that
 * ExpectedOldMenu builds by hand. In that document, plain text with its old formatting becomes RTF
 * through PlainTextToRtf. The parameterised tests run once per version: they check the read and
 * the report, and that saving gives a version 8 file which reads back equal. The last test pins
 * the exact RTF produced for the default text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "core/formats/plainrtf.h"
#include "support/menu_fixtures.h"

// Menus of versions 6 and 7, written in their own layouts, read into the current document.
namespace corvale::core {
namespace {

namespace fx = testing::menus;

PlainTextFormat DefaultTextFormat() {
  PlainTextFormat format;
  format.fontName = "Verdana";
  format.size = 14;
  format.bold = true;
  // Red sits in the low byte: 10, 20, 30 pack to 0x1E140A, which the RTF colour table shows as
  // red10 green20 blue30.
  format.colour = 10 | 20 << 8 | 30 << 16;
  format.alignment = TextAlignment::Centre;
  return format;
}

// The document OldMenuBytes (version) describes, as the current format holds it.
TZVMenu ExpectedOldMenu(int version) {
  TZVMenu menu;
  menu.title = "Old Menu";
  menu.screenPosition = 2;
  menu.defaultMenuText = PlainTextToRtf("Welcome\r\nto the disc", DefaultTextFormat());
  menu.accessoryArea = {200, 10, 150, 90};
  menu.builtInSounds = 1;
  menu.showTime = 1;
  menu.showDate = 1;
  menu.clockColour = {1, 2, 3};
  menu.timeLabelPos = {5, 6};
  menu.dateLabelPos = {7, 8};
  menu.defaultButton = 2;
  menu.transparentColour = 13;
  menu.accessoryAnimationPos = {9, 10};
  menu.animationRate = 150;
  menu.animateCaption = 0;
  menu.regionString = "00240016";
  menu.timeFont = {"Arial", 10, -1, 0, 0};
  menu.dateFont = {"Tahoma", 8, 0, 0, -1};
  menu.accessoryShadow = 2;
  menu.accessoryBackColour = {4, 5, 6};
  // Only version 7 carries the expiry fields.
  if (version >= 7) {
    menu.expiryYear = "2031";
    menu.expiryMonth = "1";
    menu.expiryDay = "2";
    menu.expiryMessage = "Expired.";
  }
  // Index 0 holds the background; objects start at 1.
  menu.objects[0].frames.Set(ImageState::Up, 0, fx::OldMenuBackground());
  menu.SetObjectCount(3);
  const char* commands[] = {"setup.exe", "readme.txt", ""};
  const std::int32_t kinds[] = {0, 2, 1};
  // Fields follow n. For example, object 2 sits at 20, 40, is 26 by 12, has shortcut "2" and
  // animationMode 0. Only object 3 exits on click.
  for (int n = 1; n <= 3; ++n) {
    TZVButton& o = menu.Object(n);
    o.command = commands[n - 1];
    o.left = 10 * n;
    o.top = 20 * n;
    o.exitOnClick = n == 3 ? -1 : 0;
    o.animationMode = n % 2;
    o.shortcutKey = std::string(1, static_cast<char>('0' + n));
    o.restoreOnClose = -1;
    o.kind = kinds[n - 1];
    o.width = 24 + n;
    o.height = 10 + n;
  }
  menu.Object(1).accessoryText = PlainTextToRtf("Install {now}", DefaultTextFormat());
  menu.Object(1).caption = "Install";
  menu.Object(3).caption = "E&xit";
  PlainTextFormat captionFormat;  // version 6: Arial 12 black, left
  // Version 7 captions carry their own formatting, and object 1 gains viewer requirements.
  if (version >= 7) {
    captionFormat.fontName = "Georgia";
    captionFormat.size = 11;
    captionFormat.colour = 0x00FF00;
    captionFormat.alignment = TextAlignment::Centre;
    captionFormat.bold = true;
    captionFormat.underline = true;
    menu.Object(1).requiresViewer = 1;
    menu.Object(1).viewerName = "Acrobat";
    menu.Object(1).viewerVersion = "5";
    menu.Object(1).viewerOrAbove = 1;
  }
  menu.Object(2).caption = PlainTextToRtf("Read\xE9 me", captionFormat);
  // Only object 1 has pictures, in Up and Active frame 0; with the background that makes the three
  // image records the read must report.
  menu.Object(1).frames.Set(ImageState::Up, 0, fx::OldMenuButtonPicture(0));
  menu.Object(1).frames.Set(ImageState::Active, 0, fx::OldMenuButtonPicture(1));
  return menu;
}

class OldVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(OldVersionTest, ReadsIntoTheCurrentDocument) {
  const int version = GetParam();
  const auto bytes = fx::OldMenuBytes(version);
  ASSERT_FALSE(bytes.empty());
  TZVMenu menu;
  MenuReadReport report;
  bool loadError = true;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, menu, {}, report, &loadError));
  EXPECT_FALSE(loadError);
  EXPECT_EQ(report.imagesRead, 3);
  EXPECT_EQ(report.endPosition, static_cast<std::int64_t>(bytes.size()) - 1);
  const TZVMenu expected = ExpectedOldMenu(version);
  // The texts are compared first, so a mismatch shows which text differs before the whole-document
  // check.
  EXPECT_EQ(menu.defaultMenuText, expected.defaultMenuText);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(menu.Object(n).caption, expected.Object(n).caption) << n;
    EXPECT_EQ(menu.Object(n).accessoryText, expected.Object(n).accessoryText) << n;
  }
  EXPECT_TRUE(menu == expected);
}

TEST_P(OldVersionTest, SavesAsVersionEightAndReadsBackTheSame) {
  TZVMenu menu;
  MenuReadReport report;
  ASSERT_TRUE(fx::LoadMenuBytes(fx::OldMenuBytes(GetParam()), menu, {}, report));
  const auto saved = fx::SaveMenuBytes(menu);
  ASSERT_FALSE(saved.empty());
  // Byte 5, the major version, is 8 however old the source.
  EXPECT_EQ(saved[5], 8);
  TZVMenu again;
  ASSERT_TRUE(fx::LoadMenuBytes(saved, again, {}, report));
  menu.regionString = again.regionString;  // built afresh by the save
  EXPECT_TRUE(again == menu);
}

INSTANTIATE_TEST_SUITE_P(Versions, OldVersionTest, ::testing::Values(6, 7),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "Version" + std::to_string(param.param);
                         });

TEST(OldVersion, DefaultTextBecomesTheRichTextOfItsFormatting) {
  TZVMenu menu;
  MenuReadReport report;
  ASSERT_TRUE(fx::LoadMenuBytes(fx::OldMenuBytes(7), menu, {}, report));
  // Size 14 appears as fs28 because RTF counts half points; bold appears as b, centre as qc, and
  // each line break as par before the CR LF.
  EXPECT_EQ(menu.defaultMenuText,
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
            "Verdana;}}{\\colortbl ;\\red10\\green20\\blue30;}\\viewkind4\\uc1\\pard\\qc\\cf1\\b"
            "\\f0\\fs28 Welcome\\par\r\nto the disc\\par}");
  // An empty accessory text stays empty, so the default text shows for it.
  EXPECT_EQ(menu.Object(2).accessoryText, "");
}

}  // namespace
}  // namespace corvale::core
