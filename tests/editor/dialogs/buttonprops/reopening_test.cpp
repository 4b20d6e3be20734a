// The editor keeps one "Button Properties" window and begins it again for every button: each
// opening must show exactly what a new window shows for that button, whatever the previous
// opening left behind.
#include <QAbstractSlider>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <map>

#include "buttonprops_fixture.h"
#include "editor/dialogs/buttonprops/buttonrules.h"
#include "editor/dialogs/buttonprops/runbuttonprops.h"
#include "editor/dialogs/colours/colourvalues.h"

namespace corvale::testing {
namespace {

using core::ImageState;
using core::ObjectKind;
using editor::TfrmPropertiesCls;

QString ImageHash(const QImage& image) {
  if (image.isNull()) return "none";
  const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(plain.constBits()),
                              static_cast<qsizetype>(plain.sizeInBytes())));
  return QStringLiteral("%1x%2:").arg(plain.width()).arg(plain.height()) +
         QString::fromLatin1(hash.result().toHex().left(12));
}

QString IconHash(const QIcon& icon) {
  return icon.isNull() ? QStringLiteral("none") : ImageHash(icon.pixmap(16, 16).toImage());
}

// A widget's place in the window: class and number among its siblings of that class (or its
// page number in a stack), from the window down.
QString PathOf(const QWidget* widget, const QWidget* window) {
  QStringList parts;
  for (const QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
    // A stack raises the page it shows, so its pages go by their number in the stack.
    int index = 0;
    if (const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget())) {
      index = stack->indexOf(const_cast<QWidget*>(w));
    } else if (const QWidget* parent = w->parentWidget()) {
      for (const QObject* sibling : parent->children()) {
        if (sibling == w) break;
        if (sibling->metaObject() == w->metaObject()) ++index;
      }
    }
    parts.prepend(QStringLiteral("%1#%2").arg(w->metaObject()->className()).arg(index));
  }
  return parts.join('/');
}

using Sight = std::map<std::string, std::string>;

// Everything the author can see or reach in the window, by widget and action.
Sight Seen(TfrmPropertiesCls& dialog) {
  Sight lines;
  const QWidget* focused = dialog.focusWidget();
  lines["window"] = dialog.windowTitle().toStdString() + " " + std::to_string(dialog.width()) +
                    "x" + std::to_string(dialog.height()) + " focus " +
                    (focused ? PathOf(focused, &dialog) : QString("-")).toStdString();
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    // A tool bar's overflow button follows the bar's last layout, never shown here.
    if (w->inherits("QToolBarExtension") || w->parentWidget()->inherits("QToolBarExtension")) {
      continue;
    }
    QString line;
    const bool shown = w->isVisibleTo(&dialog);
    line += shown ? " shown" : " hidden";
    line += w->isEnabled() ? " enabled" : " disabled";
    // Only what is on screen has its final place; a page not shown yet is laid out on showing.
    if (w->isVisible()) {
      const QRect r = w->geometry();
      line +=
          QStringLiteral(" at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    line += " tip[" + w->toolTip() + "]";
    line += " colours " + w->palette().color(QPalette::WindowText).name() + "/" +
            w->palette().color(QPalette::Base).name();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      line += " text[" + label->text() + "] pixmap " + ImageHash(label->pixmap().toImage());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      line += QStringLiteral(" text[%1] cursor %2 selected[%3] undo %4 modified %5")
                  .arg(edit->text())
                  .arg(edit->cursorPosition())
                  .arg(edit->selectedText())
                  .arg(edit->isUndoAvailable())
                  .arg(edit->isModified());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      line += QStringLiteral(" text[%1] checked %2 icon %3")
                  .arg(button->text())
                  .arg(button->isChecked())
                  .arg(IconHash(button->icon()));
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
      QStringList items;
      for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
      line += QStringLiteral(" current %1[%2] items %3:%4")
                  .arg(list->currentIndex())
                  .arg(list->currentText())
                  .arg(list->count())
                  .arg(QString::number(qHash(items.join('|')), 16));
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
      line += QStringLiteral(" value %1 of %2..%3")
                  .arg(slider->value())
                  .arg(slider->minimum())
                  .arg(slider->maximum());
    }
    if (auto* text = qobject_cast<QTextEdit*>(w)) {
      const QTextCursor cursor = text->textCursor();
      line += QStringLiteral(" cursor %1..%2 undo %3 redo %4 html %5")
                  .arg(cursor.anchor())
                  .arg(cursor.position())
                  .arg(text->document()->isUndoAvailable())
                  .arg(text->document()->isRedoAvailable())
                  .arg(QString::number(qHash(text->toHtml()), 16));
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      line += QStringLiteral(" tab %1").arg(tabs->currentIndex());
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
      line += QStringLiteral(" page %1").arg(stack->currentIndex());
    }
    lines[PathOf(w, &dialog).toStdString()] = line.toStdString();
  }
  // Actions by their text (the help topics are there twice, in either tool bar).
  std::map<QString, int> times;
  for (QAction* action : dialog.findChildren<QAction*>()) {
    if (action->text().isEmpty()) continue;  // the menus' own actions, never shown
    lines["action " + action->text().toStdString() + " " +
          std::to_string(times[action->text()]++)] =
        QStringLiteral("checked %1 enabled %2 visible %3")
            .arg(action->isChecked())
            .arg(action->isEnabled())
            .arg(action->isVisible())
            .toStdString();
  }
  return lines;
}

void ExpectSame(const Sight& fresh, const Sight& kept) {
  for (const auto& [what, seen] : fresh) {
    const auto found = kept.find(what);
    if (found == kept.end()) {
      ADD_FAILURE() << what << " is missing";
    } else {
      EXPECT_EQ(found->second, seen) << what;
    }
  }
  for (const auto& [what, seen] : kept) {
    if (!fresh.contains(what)) ADD_FAILURE() << what << " should not be there: " << seen;
  }
}

// What an author does in one opening before closing it: everything a later opening must not
// show again.
void Disturb(TfrmPropertiesCls& d) {
  d.NextImageType();
  d.NextFrameClick();
  d.CommandEdit()->setFocus();
  QTest::keyClicks(d.CommandEdit(), "typed");
  d.CommandEdit()->setSelection(1, 3);
  d.ArgumentsEdit()->setText("--all");
  d.ExitCheck()->setChecked(!d.ExitCheck()->isChecked());
  d.MaximizeCheck()->setChecked(!d.MaximizeCheck()->isChecked());
  d.RestoreCheck()->setChecked(true);
  d.ViewerCheck()->setChecked(!d.ViewerCheck()->isChecked());
  d.ViewerOrAboveCheck()->setChecked(true);
  d.DefaultButtonCheck()->setChecked(!d.DefaultButtonCheck()->isChecked());
  d.LeftEdit()->setText("7");
  d.AnimationList()->setCurrentIndex(5);
  d.ShortcutList()->setCurrentText("Z");
  d.SetKind(2);
  d.WidthSlider()->setValue(333);
  d.HeightSlider()->setValue(99);
  d.RichEditor()->setFocus();
  QTest::keyClicks(d.RichEditor(), "more words for the caption");
  d.RichEditor()->selectAll();
  d.ApplyTextColour(Qt::yellow);
  d.ReceiveColour(editor::kButtonCaptionBackground, Qt::darkGreen);
  d.FontList()->setCurrentIndex(d.FontList()->count() - 1);
  d.SetAsDefault_Click();
  d.Tabs()->setCurrentIndex(2);
  QTest::keyClicks(d.RichEditor(), "accessory words");
  d.RichEditor()->verticalScrollBar()->setValue(d.RichEditor()->verticalScrollBar()->maximum());
  d.Tabs()->setCurrentIndex(3);
  d.resize(d.width() + 120, d.height() + 40);
  d.move(d.x() + 30, d.y() + 20);
}

class ReopeningTest : public ButtonPropsFixture {
 protected:
  ReopeningTest() {
    menu.SetObjectCount(6);
    // 1: graphical with animation frames in every state, a viewer and an exit command.
    core::TZVButton& animated = menu.Object(1);
    for (int state = 0; state < core::kImageStates; ++state) {
      for (int frame = 0; frame < 6; ++frame) {
        animated.frames.Set(static_cast<ImageState>(state), frame,
                            menus::GradientPicture(60 + 30 * state, 40 + frame, 7u * frame + 3));
      }
    }
    animated.animationMode = 3;
    animated.exitOnClick = -1;
    animated.requiresViewer = 1;
    animated.viewerName = "Viewer";
    animated.viewerVersion = "7.0";
    animated.viewerOrAbove = 1;
    animated.accessoryText =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red200\\green0\\blue0;}"
        "\\f0\\fs40\\cf1\\b Long accessory\\par line\\par line\\par line\\par line\\par "
        "line\\par line\\par line\\par line\\par line\\par line\\par line\\par end\\par}";
    menu.defaultButton = 1;
    // 2: a Windows button with an ampersand, minimising and restoring, no shortcut.
    menu.Object(2) = menus::MakeObject(ObjectKind::WindowsButton, 2);
    menu.Object(2).caption = "E&xit";
    menu.Object(2).restoreOnClose = -1;
    menu.Object(2).minimizeOnClick = 0;
    menu.Object(2).shortcutKey = "none";
    menu.Object(2).width = 200;
    menu.Object(2).height = 60;
    // 3: a text button in white bold type, larger than the sliders allow.
    menu.Object(3) = menus::MakeObject(ObjectKind::TextButton, 3);
    menu.Object(3).caption =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green255\\blue255;}"
        "\\qc\\f0\\fs28\\cf1\\b Play the disc\\par}";
    menu.Object(3).width = 900;
    menu.Object(3).height = 300;
    menu.Object(3).accessoryText.clear();
    // 4: a graphical button with nothing at all: no caption, command, pictures or text.
    menu.Object(4) = core::TZVButton{};
    menu.Object(4).shortcutKey = "none";
    // 5: a text button in a font the lists do not hold, with a command and arguments.
    menu.Object(5) = menus::MakeObject(ObjectKind::TextButton, 5);
    menu.Object(5).caption =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 No Such Font Here;}}\\f0\\fs20\\i\\ul Read me\\par}";
    menu.Object(5).requiresViewer = 0;
    // 6: a Windows button whose shortcut another button holds.
    menu.Object(6) = menus::MakeObject(ObjectKind::WindowsButton, 6);
    menu.Object(6).shortcutKey = menu.Object(1).shortcutKey;
    viewerProgram = "/usr/bin/viewer";
  }

  Sight SeenInNewWindow(int index) {
    TfrmPropertiesCls fresh(menu.Object(index), Setup(index));
    fresh.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.Loaded(); }, 2000));
    QTest::qWait(20);
    Sight seen = Seen(fresh);
    fresh.reject();
    return seen;
  }
};

TEST_F(ReopeningTest, EveryOpeningShowsWhatANewWindowShows) {
  editor::ButtonPropsSession session;
  // Each button after each other one, so that every button follows a very different one.
  const std::vector<int> order = {1, 2, 3, 4, 5, 6, 3, 1, 4, 2, 6, 5, 1};
  for (std::size_t step = 0; step < order.size(); ++step) {
    const int index = order[step];
    SCOPED_TRACE("opening " + std::to_string(step) + " on button " + std::to_string(index));
    TfrmPropertiesCls& kept = session.Dialog(nullptr);
    kept.Begin(menu.Object(index), Setup(index));
    kept.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.Loaded(); }, 2000));
    QTest::qWait(20);
    const Sight seen = Seen(kept);
    EXPECT_FALSE(kept.Defaults().has_value());
    Disturb(kept);
    // OK on some openings, Cancel on the others.
    if (step % 3 == 2) {
      kept.cmdOK_Click();
      EXPECT_FALSE(kept.Cancelled());
    } else {
      kept.cmdCancel_Click();
    }
    ASSERT_FALSE(kept.isVisible());
    ExpectSame(SeenInNewWindow(index), seen);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace corvale::testing
