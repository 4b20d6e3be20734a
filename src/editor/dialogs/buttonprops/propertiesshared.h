/*
 * Holds the index constants that must match the order in which the dialog adds its button kinds,
 * tabs and stacked tool bars. It also holds the conversions between the record's Windows-1252 text
 * and Qt's strings, a wrapped-label helper and a cache of the style's standard icons.
 */
#pragma once

// What the parts of the button properties dialog share: its constants and small helpers.
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "core/foundation/cp1252.h"
#include "editor/dialogs/buttonprops/buttonrules.h"
#include "editor/dialogs/buttonprops/imagefiles.h"
#include "editor/dialogs/buttonprops/tfrmbtnwizcls.h"
#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/helptopics.h"
#include "pictures/pictures.h"
#include "richtext/richedit.h"

namespace corvale::editor::buttonprops {

using core::ImageState;
using core::MessageAnswer;
using core::MessageButtons;
using core::MessageKind;

// Button kind numbers, used both as the record's kind value and as the page index of the
// appearance stack, so they must follow the pages' order.
constexpr int kGraphical = 0;
constexpr int kWindows = 1;
constexpr int kText = 2;
// Tab indexes in the order Build adds the tabs: Execution is added second, so it is 1 although it
// is listed last here.
constexpr int kTabAppearance = 0;
constexpr int kTabDescription = 2;
constexpr int kTabExecution = 1;
// Tip numbers handed to the setup's showTip hook.
constexpr int kTipOpening = 1;
constexpr int kTipRestore = 6;
constexpr int kTipExecution = 8;
// Pixel size of the shared rich edit while it serves as the Description tab's editor.
constexpr int kDescriptionWidth = 537;
constexpr int kDescriptionHeight = 241;
// Tool bars stacked above the tabs.
constexpr int kImageBar = 0;
constexpr int kFormatBar = 1;
constexpr int kWindowsBand = 2;
constexpr int kAppearanceBand = 3;

// Short and long names of the four image states, listed in the same order.
constexpr std::array<const char*, 4> kStateNames = {"Up", "Active", "Down", "Acc."};
constexpr std::array<const char*, 4> kStateCaptions = {"Up Images", "Active Images", "Down Images",
                                                       "Accessory Image"};

// For record text, which is Windows-1252 and must pass through UTF-8 before Qt can show it.
inline QString Q(std::string_view cp1252) {
  return QString::fromStdString(core::Cp1252ToUtf8(cp1252));
}
// For string literals in this source, which are already UTF-8, unlike record text that goes
// through Q.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Casts without any check, so the number must already be a valid state.
inline ImageState StateOf(int state) { return static_cast<ImageState>(state); }

// A Windows-1252 field from an edit, or nothing when it holds characters the file cannot.
inline std::optional<std::string> Field(const QString& text) {
  return core::Utf8ToCp1252(text.toStdString());
}

// The label wraps, so long explanations stay within the dialog's width.
inline QLabel* Label(const char* text, QWidget* parent = nullptr) {
  auto* label = new QLabel(U(text), parent);
  label->setWordWrap(true);
  return label;
}

// The style's icons, decoded once per run rather than once per dialog.
inline QIcon StdIcon(QStyle::StandardPixmap pixmap) {
  // Filled lazily with one entry for each pixmap asked for and kept until the program ends; each
  // call returns a copy of the cached icon.
  static std::map<QStyle::StandardPixmap, QIcon> icons;
  auto found = icons.find(pixmap);
  if (found == icons.end()) {
    found = icons.emplace(pixmap, QApplication::style()->standardIcon(pixmap)).first;
  }
  return found->second;
}

}  // namespace corvale::editor::buttonprops
