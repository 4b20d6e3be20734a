/*
 * Constant tables of names, captions, hints and help topic ids that the main window's build code
 * walks to create its commands, menus and tool bars. Each name is the object name an action or
 * widget gets, so one string ties a table entry to a menu item and a tool button. A ToolSpec's
 * command names the menu action whose triggered signal the tool button forwards to. The kDocument
 * lists and kTextFormattingControls name the commands and widgets that are switched on and off as
 * groups.
 */
#pragma once

#include <array>

// The main window's command captions, hints and keys, in the order the menus and tool bars
// show them.
namespace corvale::editor {

// name is also the object name of the tool's action and its button widget. hint serves as the
// caption, the tool tip and the icon key.
struct ToolSpec {
  const char* name;  // ToolButtonN
  const char* hint;
  const char* command;  // the menu item it shares its effect with; empty when none
};

// Each font is a Format > Font item, mnuFont000 onward in this order.
inline constexpr std::array<const char*, 13> kFontItems = {
    "Arial",         "Times New Roman", "Arial Black", "Courier New", "Verdana",
    "Comic Sans MS", "Courier",         "Monospace",   "Sans-Serif",  "Serif",
    "Trebuchet MS",  "Georgia",         "Impact"};
// Sizes are held as caption strings, and each item is named mnuSize000 onward.
inline constexpr std::array<const char*, 6> kSizeItems = {"8", "10", "12", "14", "16", "18"};

// Index i is screen position i, named mnuScreenPos followed by i in three digits, and passed to
// ChooseScreenPosition. Captions 0 to 9 use their digit as mnemonic, and the eleventh marks U
// instead.
inline constexpr std::array<const char*, 11> kScreenPositionCaptions = {"&0 Center",
                                                                        "&1 Upper Left Corner",
                                                                        "&2 Upper Right Corner",
                                                                        "&3 Lower Left Corner",
                                                                        "&4 Lower Right Corner",
                                                                        "&5 Middle Upper Left",
                                                                        "&6 Middle Upper Right",
                                                                        "&7 Middle Lower Left",
                                                                        "&8 Middle Lower Right",
                                                                        "&9 Upper Middle Left",
                                                                        "10 &Upper Middle Right"};

// Grid Size items "2" to "8".
inline constexpr std::array<const char*, 7> kGridItemNames = {"N21", "N31", "N41", "N51",
                                                              "N61", "N71", "N82"};

// caption is the menu text. topic is the id handed to OpenHelpTopic.
struct HelpTopic {
  const char* caption;
  const char* topic;
};
// The drop-down of the Help Topics button, mnuMainHelp000 onwards.
inline constexpr std::array<HelpTopic, 7> kHelpTopicItems = {{
    {"Step-by-Step Instructions", "qlet3b3t"},
    {"Creating Your Autorun Application", "qlet4351"},
    {"Using the AutoSeek Feature", "qlet9wvf"},
    {"Design Tips", "qlet3koj"},
    {"Enhancing Your Menu", "qlet4704"},
    {"Creating Menu Transparency", "qlet5hpv"},
    {"Implementing Custom Sounds", "qlet4jms"},
}};
// The topic opened by Contents and Index, bound to F1.
inline constexpr const char* kHelpContentsTopic = "qlet2bjj";

// Standard tool bar, left to right.
inline constexpr std::array<ToolSpec, 23> kStandardTools = {{
    {"ToolButton1", "New", "mnuNew"},
    {"ToolButton3", "Open", "mnuOpen"},
    {"ToolButton4", "Save", "mnuSave"},
    {"ToolButton6", "Create Autorun EXE", "mnuCreateEXE"},
    {"ToolButton7", "Cut", "mnuCut"},
    {"ToolButton8", "Copy", "mnuCopy"},
    {"ToolButton10", "Paste", "mnuPaste"},
    {"ToolButton12", "Undo", "mnuUndo"},
    {"ToolButton13", "Redo", "mnuRedo"},
    {"ToolButton52", "Menu Properties", "mnuMenuProps"},
    {"ToolButton15", "Object Properties", "mnuBtnProps"},
    {"ToolButton16", "Insert Button", "mnuInsertBtn"},
    {"ToolButton61", "Insert Image", "AddImage1"},
    {"ToolButton62", "Insert Text", "AddText1"},
    {"ToolButton63", "Insert Shape", "AddShape1"},
    {"ToolButton17", "Delete Object", "mnuDelete"},
    {"ToolButton20", "Flash Button Image/ Border", "FlashButton1"},
    {"ToolButton21", "AutoSeek Button Placement", "AutoSeekPosition1"},
    {"ToolButton56", "Show/Set Tab Order", "abOrder1"},
    {"ToolButton58", "Menu Expiry Settings", "MenuExpiryDate1"},
    {"ToolButton19", "Snap to Grid", ""},
    {"ToolButton64", "Original Image Size", ""},
    {"ToolButton25", "Help Topics", ""},
}};

// Formatting tool bar buttons after the two combos.
inline constexpr std::array<ToolSpec, 14> kFormattingTools = {{
    {"ToolButton27", "Text Color", ""},
    {"ToolButton29", "Bold", "Bold1"},
    {"ToolButton30", "Italic", "Italic1"},
    {"ToolButton31", "Underline", "Underline1"},
    {"ToolButton33", "Align Left", "LeftAlign1"},
    {"ToolButton34", "Center", "CenterAlign1"},
    {"ToolButton35", "Align Right", "AlignRight1"},
    {"ToolButton40", "Shadow Color", ""},
    {"ToolButton54", "Shadow Depth", ""},
    {"ToolButton37", "Show/Hide Time", "N8"},
    {"ToolButton38", "Show/Hide Date", "ShowDate1"},
    {"ToolButton39", "Date/Time Color", ""},
    {"ToolButton42", "Transparent Color", ""},
    {"ToolButton2", "Font Availability", ""},
}};

// Object tool bar buttons; Label2 and Label3 stand between the two groups.
inline constexpr std::array<ToolSpec, 13> kObjectTools = {{
    {"ToolButton46", "Find Controls", "mnuFindControls"},
    {"ToolButton48", "First", ""},
    {"ToolButton43", "Previous", "SelectPrevious1"},
    {"ToolButton44", "Next", "SelectNext1"},
    {"ToolButton45", "Last", ""},
    {"ToolButton47", "Move Left", ""},
    {"ToolButton49", "Move Right", ""},
    {"ToolButton50", "Move Up", ""},
    {"ToolButton51", "Move Down", ""},
    {"ToolButton22", "Bring to Front", ""},
    {"ToolButton73", "Send To Back", ""},
    {"ToolButton72", "Bring Forward", ""},
    {"ToolButton71", "Send Backward", ""},
}};

// Commands that EnableDocumentCommands switches.
inline constexpr std::array<const char*, 19> kDocumentStandardTools = {
    "ToolButton4",  "ToolButton6",  "ToolButton7",  "ToolButton8",  "ToolButton10",
    "ToolButton12", "ToolButton13", "ToolButton16", "ToolButton61", "ToolButton62",
    "ToolButton63", "ToolButton15", "ToolButton17", "ToolButton19", "ToolButton64",
    "ToolButton21", "ToolButton52", "ToolButton56", "ToolButton58"};
// Formatting tools that follow whether a menu is open, unlike those in kTextFormattingControls.
inline constexpr std::array<const char*, 6> kDocumentFormattingTools = {
    "ToolButton40", "ToolButton54", "ToolButton37", "ToolButton38", "ToolButton39", "ToolButton42"};
// mnuScrPos is the Screen Position submenu's own action, named in BuildMenus, so one entry covers
// the whole submenu.
inline constexpr std::array<const char*, 14> kDocumentMenuItems = {
    "mnuMenuProps",    "mnuBtnProps", "mnuInsertBtn", "mnuDelete", "mnuScrPos",
    "mnuFindControls", "mnuUndo",     "mnuRedo",      "mnuCut",    "mnuCopy",
    "mnuPaste",        "mnuSave",     "mnuSaveAs",    "mnuClose"};
// Text-formatting controls, disabled until a text is being edited.
inline constexpr std::array<const char*, 9> kTextFormattingControls = {
    "cmbTB000",     "cmbTB001",     "ToolButton27", "ToolButton29", "ToolButton30",
    "ToolButton31", "ToolButton33", "ToolButton34", "ToolButton35"};

}  // namespace corvale::editor
