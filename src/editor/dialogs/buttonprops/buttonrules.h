#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/menu.h"

// The rules of the button properties dialog that need no window: frame queue operations,
// AutoFill's file names, the OK checks' corrections and the caption preview's contrast.
namespace corvale::editor {

// Frames per state the dialog works with: 0 is the default image, 1..100 animation frames.
inline constexpr int kDialogFrameSlots = 101;
inline constexpr int kStateBoxWidth = 233;
inline constexpr int kStateBoxHeight = 67;
inline constexpr int kLargestImageSide = 800;
inline constexpr int kCaptionSizeMin = 10;
inline constexpr int kCaptionWidthMax = 480;
inline constexpr int kCaptionHeightMax = 120;

inline constexpr const char* kEditorTitle = "Autorun Corvale Menu Editor";
inline constexpr const char* kNoUpImage =
    "You must have at least one default Up image for a graphical button.";
inline constexpr const char* kCdInCommand =
    "The %CD% variable is only used in Commandline Arguments, not in the command. Please read "
    "Help closely regarding the proper use of Commandline Arguments and the %CD% variable.";
inline constexpr const char* kCommandCorrected =
    " has attempted to correct the command, please check and adjust if necessary.";
inline constexpr const char* kShortcutInUse =
    "The selected keyboard shortcut is already in use by another button, it will therefore be "
    "set to \"none\". Continue?";
inline constexpr const char* kFramesWithoutAnimation =
    "You currently have animation frames for this button, but\r"
    "image animation is set to \"Do Not Animate Images\".\r"
    "Would you like to return to change this now?";
inline constexpr const char* kImageAtBeginning = "Image at beginning of list.";
inline constexpr const char* kImageAtEnd = "Image at end of list.";
inline constexpr const char* kNoImageSelected = "No image selected.";
inline constexpr const char* kOnly100Frames = "Only 100 frames allowed for each button type.";
inline constexpr const char* kMustSelectFile = "You must select a file.";
inline constexpr const char* kCommandInformation =
    "For full information on commands, please see\r"
    "help under \"Button Command Summary\"\r\r"
    "Alternatively, click the Command Wizard\r"
    "and it will fill out your command for you.\r"
    "\r\n\r\n"
    "Would you like to go to Help now?";
inline constexpr const char* kNoViewerFound = "No Viewer Found";
inline constexpr const char* kNotApplicable = "N/A";

// "The image "name" could not be found."
std::string ImageNotFoundMessage(std::string_view fileName);

// What a frame operation did to the current frame and which message it asks for.
struct FrameStep {
  int frame = 0;
  std::string message;  // empty: none
  bool beep = false;
};

// "Set New Image": inserts after `current` (frames move up, frame 100 is the last kept); a state
// without frames gets the picture as frame 0. Returns the new current frame.
int InsertFrameAfter(core::FrameTable& frames, core::ImageState state, int current,
                     core::Bitmap picture);
// "Delete Current Image". Returns the new current frame.
int DeleteFrame(core::FrameTable& frames, core::ImageState state, int current);
FrameStep MoveFrameBack(core::FrameTable& frames, core::ImageState state, int current);
FrameStep MoveFrameForward(core::FrameTable& frames, core::ImageState state, int current);
FrameStep NextFrame(const core::FrameTable& frames, core::ImageState state, int current);
FrameStep PreviousFrame(int current);
int LastFrame(const core::FrameTable& frames, core::ImageState state);

// Where a picture of w x h is drawn in a state box: unscaled and centred when smaller in both
// directions, else fitted keeping its aspect ratio.
struct BoxPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const BoxPlacement&) const = default;
};
BoxPlacement PlaceInStateBox(int width, int height, int boxWidth = kStateBoxWidth,
                             int boxHeight = kStateBoxHeight);

// The size a picture is stored at: sides above 800 scaled by 800 / larger side, each rounded
// half to even.
struct Size2 {
  int width = 0;
  int height = 0;
  bool operator==(const Size2&) const = default;
};
Size2 StoredImageSize(int width, int height);

// AutoFill's names. base and ext from the chosen name: ext from the first "." on, base the
// text before it without its last character.
struct AutoFillName {
  std::string base;
  std::string ext;
};
AutoFillName SplitAutoFillName(std::string_view fileName);

// Reads one picture file of the folder; nothing when it is missing. An error text stops AutoFill.
struct AutoFillRead {
  bool found = false;
  std::optional<core::Bitmap> picture;
  std::string error;  // non-empty: the file exists but could not be read
};
using AutoFillReader = std::function<AutoFillRead(const std::string& fileName)>;

struct AutoFillResult {
  std::string report;
  std::string error;  // set when a file could not be read; frames loaded before stay
};
// Loads the default images and the animation frames named after chosenName into frames; the
// report is the dialog's information text.
AutoFillResult AutoFill(core::FrameTable& frames, std::string_view chosenName,
                        const AutoFillReader& read);

// OK step 2: nothing when the command needs no correction, else the corrected command.
std::optional<std::string> CorrectCdCommand(std::string_view command);

// OK step 3: another object than `self` carries the same shortcut ("none" never clashes).
bool ShortcutInUse(const core::TZVMenu& menu, int self, std::string_view shortcut);

// OK step 4: a frame 1 in any of the four states.
bool HasAnimationFrames(const core::FrameTable& frames);

// The preview background for a text colour: black when its relative luminance is at least 0.5.
bool NeedsDarkBackground(int red, int green, int blue);

// The 37 shortcut entries: "none", "0".."9", "A".."Z".
std::vector<std::string> ShortcutEntries();

// A position edit's text as an integer; nothing for anything else (an empty text included).
std::optional<int> PositionValue(std::string_view text);

// The file-name part of a command (after the last "\" or "/").
std::string CommandFileName(std::string_view command);

}  // namespace corvale::editor
