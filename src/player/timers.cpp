#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "core/foundation/cp1252.h"
#include "core/player/soundfiles.h"
#include "player/menuwindow.h"

namespace corvale::player {

void TfrmMenuCls::Timer1_Timer() { UpdateClock(); }

void TfrmMenuCls::Timer2Timer() {
  timer2_->stop();
  ProcessMessages();
  close();
  EndApplication();
}

void TfrmMenuCls::EndApplication() {
  if (ending_) return;
  ending_ = true;
  if (environment_.endApplication) environment_.endApplication();
}

void TfrmMenuCls::Timer3_Timer() {
  AnimateFrames();
  ProcessMessages();
}

void TfrmMenuCls::Timer4_Timer() {
  const QString rotated = QString::fromStdString(core::Cp1252ToUtf8(caption_.Tick(menu_.title)));
  setWindowTitle(rotated);
  applicationTitle_ = rotated.toStdString();
  update();
  ProcessMessages();
}

void TfrmMenuCls::Timer5Timer() {
  timer5_->stop();
  LaunchButton(pendingCommand_);
}

void TfrmMenuCls::tmrARstr_Timer() {
  if (environment_.processRunning && environment_.processRunning(launchedProcess_)) return;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  tmrARstr_->stop();
  activateWindow();
  // The keyboard goes back to the object control that had it, which stays as it is.
  if (QWidget* control = focusWidget(); control != nullptr && control != this) {
    control->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void TfrmMenuCls::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  ProcessMessages();
  if (auto file = core::FirstExistingSound(core::ExitSoundCandidates(sourceFolder_), drives_)) {
    PlaySoundFile(*file, true);
  } else if (menu_.builtInSounds != 0) {
    PlayBuiltInSound(5);
  }
}

void TfrmMenuCls::closeEvent(QCloseEvent* event) {
  HandlerScope scope(*this);
  Form_Unload();
  event->accept();
  // Closed by the system (the task bar): the run ends now. The menu's own ways out end it
  // through Timer2.
  if (!timer2_->isActive()) EndApplication();
}

bool TfrmMenuCls::eventFilter(QObject* watched, QEvent* event) {
  HandlerScope scope(*this);
  QEvent::Type type = event->type();
  // The second press of a double click is a press like the first (Down picture, drag).
  if (type == QEvent::MouseButtonDblClick) type = QEvent::MouseButtonPress;
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (watched == menBck_ && mouse != nullptr) {
    const QPoint position = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
      if (mouse->button() == Qt::RightButton) {
        popupMenu_->popup(mouse->globalPosition().toPoint());
        return true;
      }
      MenBck_MouseDown(mouse->button(), position);
    } else if (type == QEvent::MouseMove) {
      MenBck_MouseMove(position);
    } else if (type == QEvent::MouseButtonRelease) {
      MenBck_MouseUp();
    }
    return false;
  }
  if ((watched == accessoryArea_ || watched == accessoryAnimation_) && mouse != nullptr) {
    if (type == QEvent::MouseMove) {
      MenBck_MouseMove(static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint()));
    }
    return false;
  }
  const QString name = watched->objectName();
  const int n = ObjectNumber(watched);
  if (n < 1) return QWidget::eventFilter(watched, event);
  if (name.startsWith(QLatin1String("ImgBtn")) && mouse != nullptr) {
    if (type == QEvent::MouseButtonPress) picButton_MouseDown(n);
    if (type == QEvent::MouseMove) picButton_MouseMove(n);
    if (type == QEvent::MouseButtonRelease) picButton_MouseUp(n, mouse->position().toPoint());
    return false;
  }
  const bool windowButton = name.startsWith(QLatin1String("WinBtn"));
  const bool shortcutButton = name.startsWith(QLatin1String("KeyBtn"));
  if (!windowButton && !shortcutButton) return QWidget::eventFilter(watched, event);
  if (type == QEvent::FocusIn) {
    // The focus coming back with the window (brought to the front, a pop-up menu closed)
    // only tells where the keyboard is: the user's own moves between objects activate them.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
      currentIndex_ = n;
      return false;
    }
    if (windowButton) {
      cmdButton_GotFocus(n);
    } else {
      btnShortcut_GotFocus(n);
    }
  } else if (type == QEvent::MouseMove && windowButton) {
    cmdButton_MouseMove(n);
  } else if (type == QEvent::KeyPress) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    // Enter and digits act as typed characters: with Ctrl, Alt or Meta held they type none
    // (Alt with a letter is the shortcut rule, which Qt's mnemonics carry).
    const bool typed =
        (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
        Qt::NoModifier;
    if (typed && btnShortcutKeyPress(n, key)) return true;
    return windowButton ? cmdButton_KeyDown(n, key) : btnShortcutKeyDown(n, key);
  } else if (type == QEvent::KeyRelease && windowButton) {
    cmdButton_KeyUp(n, static_cast<QKeyEvent*>(event)->key());
  }
  return false;
}

}  // namespace corvale::player
