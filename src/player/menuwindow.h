#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/formats/deferredframes.h"
#include "core/formats/menu.h"
#include "core/formats/package.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/prompter.h"
#include "core/player/animation.h"
#include "core/player/caption.h"
#include "core/player/drivemap.h"
#include "core/player/errorswitches.h"
#include "pictures/framecache.h"
#include "player/menupreload.h"
#include "player/picturebox.h"
#include "player/playerenvironment.h"

class QMenu;

namespace corvale::player {

class TfrmSearchCls;

inline constexpr const char* kApplicationTitle = "Autorun Corvale";

// The window's font: Tahoma, 11 pixels.
QFont WindowFont();
// Builds the font list and finds the window's font in it; may run on a worker thread, so that
// the window need not wait for it.
void PrepareFonts();

// The player's one window: the menu's background cut to its outline, the objects on it, the
// accessory area and the clock labels.
class TfrmMenuCls : public QWidget {
  Q_OBJECT

 public:
  TfrmMenuCls(core::Prompter& prompter, PlayerEnvironment environment);
  ~TfrmMenuCls() override;

  // Start-up: folders, source-drive prompt, icon, sounds, package table, first menu. False when
  // the package could not be read (the run is over).
  bool Form_Load();
  // The window goes away: the exit sound.
  void Form_Unload();
  void CreateBaseControls();
  // Reads the package entry into the window, replacing the menu shown; closes the program when
  // it cannot be read.
  void LoadMenu(const std::string& name);
  void CreateObjectControls(int n);
  void PlaceWindow(int position);
  void ApplyWindowRegion(int index);
  void CloseProgram();

  void SetObjectState(int n, core::ImageState state, bool update);
  void ActivateObject(int n);
  void ShowAccessory(int tag);
  void CountFrames();
  void AnimateFrames();
  void LaunchButton(int n);

  // Handlers, by the object number their control's name carries.
  void MenBck_MouseDown(Qt::MouseButton button, QPoint position);
  void MenBck_MouseMove(QPoint position);
  void MenBck_MouseUp();
  void picButton_MouseDown(int n);
  void picButton_MouseMove(int n);
  void picButton_MouseUp(int n, QPoint position);
  void cmdButton_MouseMove(int n);
  void cmdButton_GotFocus(int n);
  void cmdButton_Click(int n);
  bool cmdButton_KeyDown(int n, int key);
  void cmdButton_KeyUp(int n, int key);
  void btnShortcut_GotFocus(int n);
  void btnShortcut_Click(int n);
  bool btnShortcutKeyDown(int n, int key);
  bool btnShortcutKeyPress(int n, int key);
  void MouseWheel(bool down);

  void Timer1_Timer();
  void Timer2Timer();
  void Timer3_Timer();
  void Timer4_Timer();
  void Timer5Timer();
  void tmrARstr_Timer();

  // State the tests and the launch unit read.
  // Frames not shown yet are placeholders (core::IsDeferredPlaceholder): a frame is inflated
  // the first time it is shown.
  const core::TZVMenu& Menu() const { return menu_; }
  const std::string& ProgramFolder() const { return programFolder_; }
  const std::string& SourceFolder() const { return sourceFolder_; }
  const std::string& CurrentMenuName() const { return currentMenuName_; }
  const core::PackageIndex& Package() const { return package_; }
  const core::DriveTable& Drives() const { return drives_; }
  const core::ErrorSwitches& ErrorReports() const { return errorSwitches_; }
  int ActiveObject() const { return activeObject_; }
  int CurrentIndex() const { return currentIndex_; }
  int ObjectFrame(int n) const;
  core::ImageState ObjectState(int n) const;
  bool RegionApplied() const { return regionApplied_; }
  bool Ready() const { return ready_; }
  QMenu* PopupMenu() const { return popupMenu_; }
  // The controls of an object (null beyond the menu's objects).
  QPushButton* WindowButton(int n) const;
  PictureBox* ImageControl(int n) const;
  QPushButton* ShortcutButton(int n) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Services;  // the launch unit's view of the window

  // Marks a handler of the window's controls or timers as running.
  class HandlerScope {
   public:
    explicit HandlerScope(TfrmMenuCls& window);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    TfrmMenuCls& window_;
  };

  struct ObjectControls {
    QPointer<QPushButton> winBtn;
    QPointer<PictureBox> imgBtn;
    QPointer<QPushButton> keyBtn;
    core::ObjectAnimation animation;
  };

  // Start-up steps.
  void ResolveFolders();
  void AskSourceDrive();
  void LoadIcon();
  void PlayStartSound();
  std::string StartupMenuName() const;
  // LoadMenu steps.
  bool ReadMenuFromPackage(const std::string& name, core::TZVMenu& menu,
                           std::vector<core::DeferredFrame>& deferred);
  // A frame kept deflated, inflated the first time it is shown; false when its block is
  // damaged (reported once per menu) or there is no such frame.
  bool InflateDeferred(int n, core::ImageState state, int frame);
  void DiscardObjectControls();
  // Controls given up by an earlier menu are deleted here, once no handler is running: one of
  // them may still be in the middle of receiving the event that opened the new menu.
  void DeleteRetiredControls();
  // The menu shown goes: its frames, pictures and deflated frames.
  void DropMenu();
  // The pictures the start-up worker inflated, into the menu.
  void TakeFirstPictures();
  void ApplySettings();
  void ApplyObject(int n);
  void ShowObjects();
  void ShowExpiryNotice();
  void UpdateClock();

  ObjectControls* Controls(int n);
  const ObjectControls* Controls(int n) const;
  QPixmap FramePixmap(int n, core::ImageState state, int frame);
  // Whether object n has the frame; one still deflated is inflated first, so that a damaged
  // one counts as missing.
  bool HasFrame(int n, core::ImageState state, int frame);
  QPixmap PngPixmap(const core::PngPicture& picture) const;
  int Logical(int pixels) const;
  void PlaySelectSound(int n);
  void PlayBuiltInSound(int number);
  void PlaySoundFile(const std::filesystem::path& hostPath, bool wait);
  void ProcessMessages();
  // Leaves the main loop, once.
  void EndApplication();
  void ShowAboutBox();
  void FocusObject(int n, bool requireWindowButtonVisible,
                   Qt::FocusReason reason = Qt::OtherFocusReason);
  // Whether the window's focus lies on a control of the current menu's objects.
  bool HasObjectFocus() const;
  void RedrawWindowButtons(int focus);
  static int ObjectNumber(const QObject* control);

  core::Prompter& prompter_;
  PlayerEnvironment environment_;
  core::MenuStream stream_;
  core::PackageIndex package_;
  core::DriveTable drives_;
  core::ErrorSwitches errorSwitches_;
  core::TZVMenu menu_;
  std::vector<ObjectControls> objects_;  // index 0 unused
  std::vector<QPointer<QWidget>> retiredControls_;
  int handlersRunning_ = 0;
  // Counts menu loads: a handler that processed messages sees whether its object numbers
  // still mean what they meant.
  unsigned menuGeneration_ = 0;
  unsigned releasesHandled_ = 0;  // pointer releases on object pictures
  // Frames as shown, converted once per menu.
  pictures::FramePixmapCache frameCache_;
  // The menu's frames kept deflated (their slots hold placeholders until first shown), in file
  // order; frames never shown are never inflated.
  std::vector<core::DeferredFrame> deferred_;
  bool deferredDamageShown_ = false;
  std::future<std::vector<InflatedFrame>> firstPictures_;  // from the start-up worker
  core::CaptionRotation caption_;

  std::string programFolder_;
  std::string sourceFolder_;
  std::string exeName_;
  std::string messageCaption_;
  // The menu's title, rotated while the caption is animated (UTF-8): the task bar's text, and
  // the caption of messages that name none.
  std::string applicationTitle_ = kApplicationTitle;
  std::string currentMenuName_;

  // Fixed controls.
  PictureBox* menBck_ = nullptr;
  PictureBox* accessoryAnimation_ = nullptr;
  PictureBox* accessoryArea_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* dateLabel_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QPointer<QWidget> aboutBox_;

  QTimer* tmrARstr_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* timer2_ = nullptr;
  QTimer* timer3_ = nullptr;
  QTimer* timer4_ = nullptr;
  QTimer* timer5_ = nullptr;

  // Interaction state.
  bool loaded_ = false;  // the once-only guard of Form_Load
  bool baseControls_ = false;
  bool ready_ = false;
  bool unloaded_ = false;
  bool ending_ = false;
  int activeObject_ = 0;
  bool activating_ = false;
  int currentIndex_ = 0;
  int lastAccessoryTag_ = -2;
  int accessoryFrame_ = 0;
  int pendingCommand_ = 0;
  bool altFlag_ = false;
  int altFocus_ = 0;
  int dragState_ = 0;
  QPoint dragOrigin_;
  QPoint lastPointer_{-1, -1};
  bool backgroundGuard_ = false;
  int seeThroughColour_ = -1;
  bool regionApplied_ = false;
  int regionIndex_ = 0;
  qreal pixelRatio_ = 1.0;
  std::mt19937 random_;

  // Launch unit state.
  bool launchBusy_ = false;
  bool clickPlayed_ = false;
  bool searchCancelled_ = false;
  pid_t launchedProcess_ = 0;
  std::unique_ptr<TfrmSearchCls> searchWindow_;
};

}  // namespace corvale::player
