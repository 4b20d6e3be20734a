/*
 * Builds the sample menus entirely in code. Each menu starts from a drawn panel, held as a
 * MenuCanvas, whose background becomes object 0's Up picture in NewMenu. Objects are then created
 * with Placed and appended in order with Add. Button pictures are drawn over the piece of
 * background under their rectangle, so their rounded corners show the panel. RerenderMenu runs
 * last, after every caption and accessory text is set, so all rich texts are rendered together.
 */
#include "cli/sample_menus.h"

#include <QImage>
#include <QString>
#include <utility>

#include "cli/sample_pictures.h"
#include "core/formats/plainrtf.h"
#include "core/foundation/utils.h"
#include "richtext/menurerender.h"

namespace corvale::cli::sample {

namespace {

// See-through colour of both menus: palette index 13, magenta.
constexpr int kSeeThroughIndex = 13;
// Ink of accessory texts and placed texts.
const QColor kInk(236, 244, 255);
// Ink of text button captions, drawn at 14 points, bold and centred.
const QColor kCaptionInk(255, 236, 140);
// Depth of the drop shadow under every text.
constexpr int kAccessoryShadow = 2;

// What every object of a menu shares: the background it is drawn over, and the accessory
// area its descriptive text is rendered for.
struct MenuCanvas {
  QImage background;
  QRect accessoryArea;
  QColor accessoryBack;
};

// The rich text of a text drawn in colour, so that the editor draws it again the same way.
std::string Rtf(const std::string& text, const QColor& colour, int pointSize = 10,
                bool bold = false, core::TextAlignment alignment = core::TextAlignment::Left) {
  core::PlainTextFormat format;
  // Red goes in the low byte: kInk (236, 244, 255) becomes 236 | 244 << 8 | 255 << 16.
  format.colour = static_cast<std::uint32_t>(ToColourValue(colour));
  format.size = pointSize;
  format.bold = bold;
  format.alignment = alignment;
  return core::PlainTextToRtf(text, format);
}

// The panel's field is painted with the same palette colour the menu declares see-through in
// NewMenu, so pixels outside the panel fall outside the window.
QColor SeeThroughColour() { return FromColourValue(core::QBColor(kSeeThroughIndex)); }

// The accessory text of an object; its picture is rendered with the menu's other texts.
void Describe(core::TZVButton& object, const std::string& text) {
  object.accessoryText = Rtf(text, kInk);
}

// What a button does when clicked, the key that clicks it, and its accessory text.
void SetAction(core::TZVButton& button, const std::string& command, const std::string& shortcutKey,
               const std::string& description) {
  button.command = command;
  button.shortcutKey = shortcutKey;
  Describe(button, description);
}

core::TZVButton Placed(core::ObjectKind kind, const QRect& rect) {
  core::TZVButton object;
  object.kind = static_cast<std::int32_t>(kind);
  object.left = rect.left();
  object.top = rect.top();
  object.width = rect.width();
  object.height = rect.height();
  // No shortcut until SetAction or ExitButton sets one.
  object.shortcutKey = "none";
  return object;
}

// A graphical button with one Up, Active and Down picture; glowFrames > 0 adds Up frames that
// brighten in turn for the animation.
core::TZVButton GraphicalButton(const MenuCanvas& canvas, const QRect& rect, const QString& label,
                                const QColor& face, int glowFrames = 0) {
  core::TZVButton button = Placed(core::ObjectKind::GraphicalButton, rect);
  button.caption = label.toStdString();
  // Every state's picture is drawn over this same cut of the background.
  const QImage backdrop = Backdrop(canvas.background, rect);
  button.frames.Set(core::ImageState::Up, 0,
                    ToBitmap(ButtonPicture(backdrop, label, face, ButtonLook::Up)));
  for (int frame = 1; frame <= glowFrames; ++frame) {
    // With glowFrames 4, frames 1 to 4 glow at 0.25, 0.5, 0.75 and 1.0; with 0 the loop never
    // runs, so nothing is divided by zero.
    const double glow = static_cast<double>(frame) / glowFrames;
    button.frames.Set(core::ImageState::Up, frame,
                      ToBitmap(ButtonPicture(backdrop, label, face, ButtonLook::Up, glow)));
  }
  button.frames.Set(core::ImageState::Active, 0,
                    ToBitmap(ButtonPicture(backdrop, label, face, ButtonLook::Active)));
  button.frames.Set(core::ImageState::Down, 0,
                    ToBitmap(ButtonPicture(backdrop, label, face, ButtonLook::Down)));
  return button;
}

// A text button: its caption as rich text.
core::TZVButton TextButton(const QRect& rect, const std::string& caption) {
  core::TZVButton button = Placed(core::ObjectKind::TextButton, rect);
  button.caption = Rtf(caption, kCaptionInk, 14, true, core::TextAlignment::Centre);
  return button;
}

core::TZVButton ExitButton(const QRect& rect) {
  core::TZVButton exit = TextButton(rect, "Exit");
  exit.exitOnClick = -1;
  exit.shortcutKey = "X";
  // The exit button gets its accessory text like any other object.
  Describe(exit, "Closes the menu.");
  return exit;
}

void Add(core::TZVMenu& menu, core::TZVButton object) {
  // The count grows first, and the object then fills the slot at the new count; objects[0] stays
  // with the background set in NewMenu.
  menu.SetObjectCount(menu.objectCount + 1);
  menu.Object(menu.objectCount) = std::move(object);
}

// The blue panel of the main menus, of the given size, title and accessory box.
MenuCanvas BluePanel(QSize size, const QString& title, QRect accessoryBox) {
  PanelLook look;
  look.size = size;
  look.radius = 40;
  look.top = QColor(32, 52, 104);
  look.bottom = QColor(16, 112, 128);
  look.border = QColor(168, 216, 234);
  look.seeThrough = SeeThroughColour();
  look.title = title;
  look.titleColour = Qt::white;
  look.accessoryBox = accessoryBox;
  look.accessoryColour = QColor(14, 40, 70);
  // The canvas keeps the accessory rectangle itself, not the larger box drawn around it.
  return {PanelBackground(look), look.accessoryBox, look.accessoryColour};
}

// Settings both menus share: title, see-through colour, accessory area, clock.
core::TZVMenu NewMenu(const MenuCanvas& canvas, const std::string& title,
                      const std::string& defaultText) {
  core::TZVMenu menu;
  // The panel is stored as object 0's Up frame.
  menu.objects[0].frames.Set(core::ImageState::Up, 0, ToBitmap(canvas.background));
  menu.title = title;
  menu.transparentColour = kSeeThroughIndex;
  menu.screenPosition = 0;
  menu.animationRate = 120;
  menu.builtInSounds = 1;
  // The accessory area is the same rectangle the panel framed, so the rendered text lands inside
  // the drawn box.
  menu.accessoryArea = {canvas.accessoryArea.left(), canvas.accessoryArea.top(),
                        canvas.accessoryArea.width(), canvas.accessoryArea.height()};
  menu.accessoryBackColour = {canvas.accessoryBack.red(), canvas.accessoryBack.green(),
                              canvas.accessoryBack.blue()};
  menu.accessoryShadow = kAccessoryShadow;
  menu.defaultMenuText = Rtf(defaultText, kInk);
  menu.clockColour = {220, 235, 255};
  menu.timeFont = {"Arial", 10, -1, 0, 0};
  menu.dateFont = {"Arial", 10, 0, 0, 0};
  return menu;
}

}  // namespace

core::TZVMenu MakeMainMenu() {
  // The accessory box spans x 300 to 560 and y 262 to 358.
  const MenuCanvas canvas =
      BluePanel(QSize(600, 420), "Corvale Sample Menu", QRect(300, 262, 260, 96));

  core::TZVMenu menu = NewMenu(canvas, "Corvale Sample", "Point at a button to read what it does.");
  // The arrow sits just left of the accessory box: 248 + 40 = 288, short of 300.
  const QRect arrowRect(248, 292, 40, 40);
  menu.accessoryAnimationPos = {arrowRect.left(), arrowRect.top()};
  menu.showTime = 1;
  menu.showDate = 1;
  // Both labels sit at y 376, below the accessory box, which ends at 358.
  menu.dateLabelPos = {300, 376};
  menu.timeLabelPos = {496, 376};
  menu.defaultButton = 1;

  core::TZVButton sub =
      GraphicalButton(canvas, QRect(40, 76, 200, 44), "Sub-menu", QColor(46, 125, 190));
  SetAction(sub, kSubMenuName, "S", "Opens the second menu of this package.");
  // The accessory animation: an arrow that moves while the button is active.
  for (int frame = 0; frame < 4; ++frame) {
    // Four frames, each drawn over the panel under arrowRect, with the arrow moved further right
    // in each phase.
    sub.frames.Set(
        core::ImageState::Accessory, frame,
        ToBitmap(ArrowFrame(Backdrop(canvas.background, arrowRect), frame, QColor(255, 236, 140))));
  }
  Add(menu, std::move(sub));

  core::TZVButton message =
      GraphicalButton(canvas, QRect(40, 128, 200, 44), "Message", QColor(150, 70, 160), 4);
  SetAction(message, "$Hello from the Corvale sample.\xB6This message came from a \"$\" command.",
            "M", "Shows a message. The button glows: its Up pictures cycle.");
  // Makes the Up frames play in a loop, which gives the glow.
  message.animationMode = static_cast<std::int32_t>(core::AnimationMode::CycleContinuously);
  Add(menu, std::move(message));

  core::TZVButton web =
      GraphicalButton(canvas, QRect(40, 180, 200, 44), "Web site", QColor(40, 140, 90));
  SetAction(web, "http://www.example.com/", "W",
            "Opens http://www.example.com/ in the web browser.");
  Add(menu, std::move(web));

  core::TZVButton readme = Placed(core::ObjectKind::WindowsButton, QRect(60, 240, 160, 32));
  readme.caption = "&Read me";
  readme.command = std::string("%") + kReadmeName;
  Describe(readme, "A Windows button: opens readme.txt from beside the player.");
  Add(menu, std::move(readme));

  Add(menu, ExitButton(QRect(60, 288, 160, 36)));

  core::TZVButton disc = Placed(core::ObjectKind::PlacedImage, QRect(300, 76, 120, 120));
  disc.caption = "Disc";
  // Up frame 0 is a plain 16 by 16 grey bitmap; the drawn disc is frame 1.
  disc.frames.Set(core::ImageState::Up, 0, core::Bitmap(16, 16, core::PixelValue(128, 128, 128)));
  disc.frames.Set(core::ImageState::Up, 1,
                  ToBitmap(DiscPicture(Backdrop(canvas.background, QRect(300, 76, 120, 120)))));
  Add(menu, std::move(disc));

  const QRect shapeRect(436, 86, 130, 100);
  core::TZVButton shape = Placed(core::ObjectKind::PlacedShape, shapeRect);
  shape.caption = "Oval";
  shape.shapeParams = {6,
                       3,
                       ToColourValue(QColor(255, 236, 140)),
                       2,
                       ToColourValue(QColor(255, 140, 60)),
                       ToColourValue(QColor(190, 40, 90)),
                       1};
  Add(menu, std::move(shape));

  const std::string placedText = "Pictures, texts and shapes";
  // A placed text has no caption; its text lives in accessoryText and is rendered by RerenderMenu.
  core::TZVButton text = Placed(core::ObjectKind::PlacedText, QRect(300, 208, 260, 40));
  text.accessoryText = Rtf(placedText, kInk, 12, true, core::TextAlignment::Centre);
  Add(menu, std::move(text));
  // Must follow the last Add, or the objects added after it keep no rendered text.
  richtext::RerenderMenu(menu);
  return menu;
}

core::TZVMenu MakeSubMenu() {
  PanelLook look;
  look.size = QSize(440, 320);
  look.radius = 70;
  look.top = QColor(96, 40, 120);
  look.bottom = QColor(200, 90, 50);
  look.border = QColor(255, 214, 170);
  look.seeThrough = SeeThroughColour();
  look.title = "Sub-menu";
  look.titleColour = QColor(255, 244, 220);
  look.accessoryBox = QRect(60, 190, 320, 56);
  look.accessoryColour = QColor(60, 24, 60);
  // Built directly rather than with BluePanel, for its own colours and rounder corners.
  const MenuCanvas canvas{PanelBackground(look), look.accessoryBox, look.accessoryColour};

  core::TZVMenu menu =
      NewMenu(canvas, "Corvale Sample - Sub-menu", "This menu came from the same package.");
  menu.defaultButton = 1;

  core::TZVButton back =
      GraphicalButton(canvas, QRect(30, 76, 180, 44), "Back", QColor(46, 125, 190));
  SetAction(back, kMainMenuName, "B", "Returns to the main menu.");
  Add(menu, std::move(back));

  core::TZVButton about =
      GraphicalButton(canvas, QRect(230, 76, 180, 44), "About", QColor(150, 70, 160));
  SetAction(about, "$Corvale builds and plays autorun menus.", "A", "Shows a message.");
  Add(menu, std::move(about));

  // The exit button sits centred: 140 + 160 / 2 = 220, half of the 440-pixel width.
  Add(menu, ExitButton(QRect(140, 134, 160, 36)));
  richtext::RerenderMenu(menu);
  return menu;
}

core::TZVMenu MakeInstalledMenu() {
  // Uses the blue panel, with the accessory box to the right of the buttons.
  const MenuCanvas canvas = BluePanel(QSize(520, 360), "Autorun Corvale", QRect(280, 92, 200, 150));

  core::TZVMenu menu =
      NewMenu(canvas, "Autorun Corvale Sample", "Point at a button to read what it does.");
  menu.defaultButton = 1;

  core::TZVButton editor =
      GraphicalButton(canvas, QRect(40, 92, 210, 44), "Menu Editor", QColor(46, 125, 190));
  // Each command is a file name the header gives, not a path.
  SetAction(editor, kEditorProgramName, "E",
            "Starts the Menu Editor, to design menus of your own.");
  Add(menu, std::move(editor));

  core::TZVButton help =
      GraphicalButton(canvas, QRect(40, 146, 210, 44), "Help", QColor(150, 70, 160));
  SetAction(help, kHelpFileName, "H", "Opens the help in the web browser.");
  Add(menu, std::move(help));

  core::TZVButton web =
      GraphicalButton(canvas, QRect(40, 200, 210, 44), "Website", QColor(40, 140, 90));
  // The home page address serves as both the command and the described target.
  SetAction(web, kHomePage, "W", std::string("Opens ") + kHomePage + " in the web browser.");
  Add(menu, std::move(web));

  Add(menu, ExitButton(QRect(65, 262, 160, 36)));
  richtext::RerenderMenu(menu);
  return menu;
}

// Plain text with newline line ends; the second line underlines the title.
std::string ReadmeText() {
  return "Corvale sample\n"
         "==============\n"
         "\n"
         "This document lies beside the autorun application; the \"Read me\" button of the\n"
         "sample menu opens it with the program the desktop uses for text files.\n";
}

}  // namespace corvale::cli::sample
