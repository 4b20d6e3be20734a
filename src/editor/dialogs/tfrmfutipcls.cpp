/*
 * Holds the fixed first-use tip texts and shows one of them in a small tool window whose panel
 * takes the tooltip colours. ShowTip checks the caller's flag array, runs the dialog modally and
 * sets the flag only when OK is pressed with the box ticked. The dialog itself just records the
 * tick in dismissForever_; the flags belong to the caller, who must keep them for later sessions.
 */
#include "editor/dialogs/tfrmfutipcls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace corvale::editor {

namespace {

// The texts as the author reads them; "\r\n\r\n" is a blank line.
constexpr std::array<const char*, kTipTextCount> kTips = {
    "The size and shape of your menu will be the same as the background image you set here. You "
    "can change this image at any time by clicking \"Menu\" (menu), \"Menu Properties...\"",
    "You can set up the appearance and behavior of your button here in Button Properties. Click "
    "the Execution tab to set the action of your button.\r\n\r\nYou can return to the button "
    "properties by right-clicking on a button.",
    "To create your CD autorun, first create your menu. Once you have completed your menu you can "
    "create your autorun application out of it by clicking \"File\" (menu), \"Create Autorun "
    "EXE\".",
    "This function looks for the image used for the button in the background image. In many "
    "skins the background would normally contain images of the buttons in their correct "
    "location. Autorun Corvale can position the button for you by matching these images.",
    "Autorun Corvale can visually remove parts of your menu, creating an irregular shaped "
    "application on screen. To do this you just color the part of your image one of the primary "
    "colors, then select that color as transparent. Please note transparency does not work well "
    "with JPEG images.",
    "Autorun Corvale can load in all your images for a button in one action. To do this you just "
    "name your images according to the conventions described in Help under the topic \"Image "
    "Naming Conventions\".",
    "Autorun Corvale can detect when most launched windows close, and automatically bring the "
    "menu back up for the user. However due to Windows\u00ae virus protection updates and the "
    "way Windows\u00ae works, some applications (including some email software) cannot be "
    "auto-restored from.",
    "To set the tab order, click the tab markers in the order you want the buttons to be "
    "selected in. The tab numbers show the current tab order. When you are finished, click the "
    "Tab Order button again to hide the tab markers.",
    "You can set up the action of your button by using the Command Wizard. Available here in the "
    "Execution tab, it will fill out the command for you based on your choices in the Wizard.",
};

}  // namespace

// Any n outside 0..kTipTextCount-1 gives an empty string instead of reading past the array; for
// example 9 or -1 both return "".
const char* TipText(int n) {
  if (n < 0 || n >= kTipTextCount) return "";
  return kTips[static_cast<std::size_t>(n)];
}

// The number goes straight to TipText, so an out-of-range number opens a window with an empty
// panel.
TfrmFUTipCls::TfrmFUTipCls(int tipNumber, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFUTip"));
  setWindowTitle(QStringLiteral(" Tip"));
  // A tool window with only a title and a close button, no minimise or maximise.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  // Without auto-fill, the Window colour set below would not be painted behind the label.
  panel->setAutoFillBackground(true);
  QPalette info = panel->palette();
  // Copies the style's tooltip background and text colours into the panel's normal roles, so the
  // tip looks like a tooltip on any style.
  info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
  info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
  panel->setPalette(info);
  // "\r\n" in a tip is a line break when shown.
  QString text = QString::fromUtf8(TipText(tipNumber));
  // For example tip 1's "tab.\r\n\r\nYou" becomes "tab.\n\nYou", which the label shows as a blank
  // line between paragraphs.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  label1_ = new QLabel(text, panel);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setWordWrap(true);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(label1_);

  check1_ = new QCheckBox(QStringLiteral("Do not show this message again."), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TfrmFUTipCls::cmdOK_Click);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(check1_);
  bottom->addStretch();
  bottom->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel, 1);
  layout->addLayout(bottom);
  // Only the width is fixed; the height follows the wrapped text.
  setFixedWidth(380);
}

void TfrmFUTipCls::cmdOK_Click() {
  // The box is read only here, so closing with the title-bar button or Escape leaves
  // dismissForever_ false even when it is ticked.
  dismissForever_ = check1_->isChecked();
  accept();
}

// Three checks keep the index valid for both the flags and the texts. With 15 flags, n = 12 passes
// the first check but fails the text count and returns false; n = 3 with a zero flag shows tip 3.
bool ShowTip(int n, std::span<int> tipDismissed, QWidget* parent) {
  if (n < 0 || static_cast<std::size_t>(n) >= tipDismissed.size() || n >= kTipTextCount)
    return false;
  int& flag = tipDismissed[static_cast<std::size_t>(n)];
  // Any nonzero flag counts as dismissed, not just 1.
  if (flag != 0) return false;
  TfrmFUTipCls tip(n, parent);
  // exec blocks until the window closes, so the tick is read only after the author is done.
  tip.exec();
  // The flag is only ever set here, never cleared; an unticked OK leaves it at 0 and the tip shows
  // again next time.
  if (tip.DismissForever()) flag = 1;
  return true;
}

}  // namespace corvale::editor
