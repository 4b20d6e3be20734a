/*
 * Builds every widget of the setup wizard: a fixed-size dialog with a banner strip, eight page
 * panels numbered 0 to 7 that occupy the same area, and a Back, Next and Cancel button row. The
 * constructor calls the Build methods in turn. Each page is made through NewPage, which records it
 * in pages_ and hides it, so no page and no banner shows until a page is shown later. Backgrounds
 * are gradient pictures from AddGradient that DrawOn can then paint over. The widgets kept as
 * members are the ones the handlers read or change later, such as Text1_, desktopBoxes_ and
 * lblStat_.
 */
#include "setup/tform1cls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "setup/gradient.h"
#include "setup/launchers.h"
#include "setup/setupstrings.h"

namespace corvale::setup {

namespace {

// The client area in pixels; every page panel spans its full width of 496.
constexpr int kClientWidth = 496;
constexpr int kClientHeight = 356;
// Pages with a banner start below it, so they are 308 - 60 = 248 pixels tall, while the
// full-height page 0 is 308.
constexpr int kBannerHeight = 60;
// Buttons 26 high placed here end at y 346, inside the 356-pixel client area and below every page,
// which ends at 308.
constexpr int kButtonTop = 320;
constexpr int kPagesBottom = 308;
// The welcome page's side bar; the rest of that page is 496 - 164 = 332 pixels wide.
constexpr int kSideBarWidth = 164;
// With this margin on both sides, AddText labels are 496 - 48 = 448 wide, the same width as the
// edits, lists and progress bar.
constexpr int kTextLeft = 24;

// Indexed by page number and sized by kPageCount, so a new page needs a title here; entry 0 is
// empty because page 0 has no banner.
constexpr std::array<const char*, TForm1Cls::kPageCount> kPageTitles{
    "",
    "Where would you like Autorun Corvale installed?",
    "Where would you like Autorun Corvale to appear in the applications menu?",
    "Would you like Setup to place shortcuts on your desktop?",
    "Would you like Setup to associate files with Autorun Corvale?",
    "Setup is installing Autorun Corvale... please wait.",
    "Setup is complete!",
    "Uninstalling Software"};

// Passes the explicit length, since a string_view need not end in a null character.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A gradient picture two pixels smaller than its panel, at (1,1) inside it.
QLabel* AddGradient(QWidget* panel, Rgb top, Rgb bottom) {
  auto* picture = new QLabel(panel);
  picture->setGeometry(1, 1, panel->width() - 2, panel->height() - 2);
  picture->setPixmap(QPixmap::fromImage(GradientPicture(picture->size(), top, bottom)));
  // Lowered to the bottom of the panel's children, so labels and buttons on the panel draw over
  // the picture.
  picture->lower();
  return picture;
}

// Paints onto a copy of the label's pixmap and then sets the copy back, so the label shows the
// result.
void DrawOn(QLabel* picture, const std::function<void(QPainter&, int width)>& draw) {
  QPixmap pixmap = picture->pixmap();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  draw(painter, pixmap.width());
  // The painter is ended before the pixmap is handed back, so all painting on it is finished
  // first.
  painter.end();
  picture->setPixmap(pixmap);
}

}  // namespace

// A number outside 0 to 7 gives an empty title instead of reading past the array.
const char* PageTitle(int page) {
  return page >= 0 && page < TForm1Cls::kPageCount ? kPageTitles[static_cast<std::size_t>(page)]
                                                   : "";
}

TForm1Cls::TForm1Cls(core::Prompter& prompter, SetupWindowEnvironment environment, QWidget* parent)
    : QWidget(parent), prompter_(prompter), environment_(std::move(environment)) {
  setObjectName("Form1");
  setWindowTitle(kApplicationTitle);
  setFixedSize(kClientWidth, kClientHeight);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  // Each Build method creates its pages through NewPage, filling pages_ with one entry per page
  // number.
  BuildBanner();
  BuildWelcomePage();
  BuildDestinationPages();
  BuildChoicePages();
  BuildProgressPages();
  BuildUninstallPage();

  // Buttons are 80 wide at x 232, 316 and 404, with a 4-pixel gap between them; the last one ends
  // at 484, 12 pixels from the right edge.
  auto button = [this](const char* name, const char* caption, int left) {
    auto* b = new QPushButton(tr(caption), this);
    b->setObjectName(name);
    b->setGeometry(left, kButtonTop, 80, 26);
    return b;
  };
  Command2001_ = button("Command2001", "< &Back", 232);
  Command2000_ = button("Command2000", "&Next >", 316);
  Command1_ = button("Command1", "&Cancel", 404);
  // Back starts disabled because the wizard opens on page 0.
  Command2001_->setEnabled(false);
  connect(Command2000_, &QPushButton::clicked, this, [this] { Command2000_Click(); });
  connect(Command2001_, &QPushButton::clicked, this, [this] { Command2001_Click(); });
  connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });

  // Only the interval is set here (30000 ms by default in the environment); the timer is not
  // started.
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName("Timer1");
  Timer1_->setInterval(environment_.extractOnlyDelayMs);
  connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void TForm1Cls::BuildBanner() {
  pnlBanner_ = new QWidget(this);
  pnlBanner_->setObjectName("pnlBanner");
  pnlBanner_->setGeometry(0, 0, kClientWidth, kBannerHeight);
  QLabel* picture = AddGradient(pnlBanner_, kPageTop, kPageBottom);
  DrawOn(picture, [](QPainter& painter, int width) {
    // The picture is 494 wide, so the 52-pixel logo sits at x 433 and ends 9 pixels short of its
    // right edge.
    painter.drawImage(QPoint(width - 61, 4), LogoPicture(52));
  });
  Label1_ = new QLabel(pnlBanner_);
  Label1_->setObjectName("Label1");
  Label1_->setGeometry(16, 8, 400, 44);
  Label1_->setWordWrap(true);
  QFont bold = Label1_->font();
  bold.setBold(true);
  Label1_->setFont(bold);
  // Hidden at start, because page 0 is full height and has no banner.
  pnlBanner_->hide();
}

QWidget* TForm1Cls::NewPage(int number, bool fullHeight) {
  auto* page = new QWidget(this);
  // Pads the number to three digits, so page 5 is named "pnlStage005".
  page->setObjectName(QString("pnlStage%1").arg(number, 3, 10, QChar('0')));
  const int top = fullHeight ? 0 : kBannerHeight;
  page->setGeometry(0, top, kClientWidth, kPagesBottom - top);
  page->hide();
  // The number indexes pages_ unchecked, so it must lie between 0 and kPageCount - 1.
  pages_[static_cast<std::size_t>(number)] = page;
  return page;
}

QLabel* TForm1Cls::AddText(QWidget* page, const QString& text, int y, int height, bool bold) {
  auto* label = new QLabel(text, page);
  label->setGeometry(kTextLeft, y, kClientWidth - 2 * kTextLeft, height);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

void TForm1Cls::BuildWelcomePage() {
  QWidget* page = NewPage(0, true);
  auto* sideBar = new QWidget(page);
  sideBar->setGeometry(0, 0, kSideBarWidth, page->height());
  QLabel* bar = AddGradient(sideBar, kSideBarTop, kSideBarBottom);
  DrawOn(bar, [](QPainter& painter, int width) {
    // A QRect built from two corners is 222 - (-128) + 1 = 351 pixels square. The logo drawn into
    // it hangs off the side bar's left and bottom edges.
    const QRect stretched(QPoint(-128, 100), QPoint(222, 450));
    painter.setOpacity(0.35);
    painter.drawImage(stretched, LogoPicture(stretched.width()));
    // Opacity is restored so the small logo drawn next is fully opaque.
    painter.setOpacity(1.0);
    painter.drawImage(QPoint(width - 61, 12), LogoPicture(52));
  });
  auto* rest = new QWidget(page);
  rest->setGeometry(kSideBarWidth, 0, kClientWidth - kSideBarWidth, page->height());
  AddGradient(rest, kPageTop, kPageBottom);
  // This local helper differs from AddText: it places labels in rest, which is 332 wide, with
  // 16-pixel margins, so labels are 300 wide, and it scales bold text by 1.4.
  auto text = [rest](const QString& words, int y, int height, bool bold) {
    auto* label = new QLabel(words, rest);
    label->setGeometry(16, y, rest->width() - 32, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setBold(bold);
    font.setPointSizeF(font.pointSizeF() * (bold ? 1.4 : 1.0));
    label->setFont(font);
    return label;
  };
  text("Welcome to the Autorun Corvale Software Setup Wizard", 20, 60, true);
  welcomeText_ = text(
      "This wizard will help you to install Autorun Corvale on your system, including creating a "
      "directory, extracting the software, creating shortcuts and associating files.",
      96, 80, false);
  welcomeText_->setObjectName("lblWelcome");
  text("To continue, click Next.", 190, 24, false);
  cmdExtractOnly_ = new QPushButton(tr("&Extract Only"), rest);
  cmdExtractOnly_->setObjectName("cmdExtractOnly");
  cmdExtractOnly_->setGeometry(16, page->height() - 40, 100, 26);
  // Extract Only is created hidden.
  cmdExtractOnly_->hide();
  connect(cmdExtractOnly_, &QPushButton::clicked, this, [this] { cmdExtractOnly_Click(); });
}

void TForm1Cls::BuildDestinationPages() {
  QWidget* page1 = NewPage(1, false);
  AddText(page1, "Enter or select the destination directory", 12, 18);
  Text1_ = new QLineEdit(page1);
  Text1_->setObjectName("Text1");
  Text1_->setGeometry(kTextLeft, 32, 448, 24);
  AddText(page1, "Directory", 66, 18);
  DirectoryListBox1_ = new QListWidget(page1);
  DirectoryListBox1_->setObjectName("DirectoryListBox1");
  DirectoryListBox1_->setGeometry(kTextLeft, 86, 290, 150);
  // AddText always places its label at the left margin; the move puts this one in the column
  // beside the directory list.
  AddText(page1, "Volume", 66, 18)->move(330, 66);
  DriveComboBox1_ = new QComboBox(page1);
  DriveComboBox1_->setObjectName("DriveComboBox1");
  DriveComboBox1_->setGeometry(330, 86, 142, 24);
  // Choosing a folder copies it into the edit and opens it in the list.
  connect(DirectoryListBox1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The folder path comes from the item's UserRole data, not from its shown text.
    const QString folder = item->data(Qt::UserRole).toString();
    Text1_->setText(folder);
    // Queued with a zero delay, so the list is refreshed on a later event-loop pass, after this
    // click handler has returned.
    QTimer::singleShot(0, this, [this, folder] { ShowDirectory(folder); });
  });
  // Choosing a drive opens its root in the list, which copies it into the edit as well.
  connect(DriveComboBox1_, &QComboBox::activated, this, [this](int index) {
    ShowDirectory(DriveComboBox1_->itemData(index).toString());
    // When the list has no current item, the edit keeps its previous text.
    if (const QListWidgetItem* shown = DirectoryListBox1_->currentItem()) {
      Text1_->setText(shown->data(Qt::UserRole).toString());
    }
  });

  QWidget* page2 = NewPage(2, false);
  groupText_ = AddText(
      page2, "Setup will add shortcuts in the group shown in the Applications Menu Group box.", 10,
      50);
  AddText(page2, "Applications Menu Group", 64, 18);
  Text2_ = new QLineEdit(page2);
  Text2_->setObjectName("Text2");
  Text2_->setGeometry(kTextLeft, 84, 448, 24);
  AddText(page2, "Existing Groups", 116, 18);
  List1_ = new QListWidget(page2);
  List1_->setObjectName("List1");
  List1_->setGeometry(kTextLeft, 136, 448, 104);
  // Clicking an existing group copies its name into the group edit, where it can still be changed.
  connect(List1_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Text2_->setText(item->text()); });
}

void TForm1Cls::BuildChoicePages() {
  QWidget* page3 = NewPage(3, false);
  AddText(page3, "Tick the shortcuts you would like Setup to create on your desktop.", 12, 36);
  // Only offered boxes advance y by 28, so a hidden box leaves no gap. With the second of five not
  // offered, the third is placed at y 80 instead of 108.
  int y = 52;
  for (std::size_t i = 0; i < kShortcuts.size(); ++i) {
    auto* box = new QCheckBox(Text(kShortcuts[i].caption), page3);
    box->setObjectName(kShortcuts[i].checkName);
    box->setGeometry(kTextLeft + 8, y, 400, 22);
    // The starting tick is set even on boxes that are not offered, so their checked state stays at
    // desktopAtStart.
    box->setChecked(kShortcuts[i].desktopAtStart);
    if (!kShortcuts[i].offered) {
      box->setEnabled(false);
      box->setVisible(false);
    } else {
      y += 28;
    }
    // desktopBoxes_ holds five entries, so kShortcuts must have no more than five.
    desktopBoxes_[i] = box;
  }

  QWidget* page4 = NewPage(4, false);
  AddText(page4,
          "Setup will create file associations for the files marked below. This will allow you "
          "to double-click these files in your file manager to view and edit them.",
          12, 54);
  Check2_ = new QCheckBox("Autorun Corvale menus (.MNU)", page4);
  Check2_->setObjectName("Check2");
  Check2_->setGeometry(kTextLeft + 8, 74, 400, 22);
  Check2_->setChecked(true);
  AddText(page4, "Click Next to begin installation.", 210, 20);
}

void TForm1Cls::BuildProgressPages() {
  QWidget* page5 = NewPage(5, false);
  AddText(page5, "Setup is performing the requested tasks...", 12, 20);
  AddText(page5, "Progress", 90, 18);
  ProgressBar1_ = new QProgressBar(page5);
  ProgressBar1_->setObjectName("ProgressBar1");
  ProgressBar1_->setGeometry(kTextLeft, 110, 448, 22);
  // A range of 0 to 100, so the values set on the bar are percentages.
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->setValue(0);

  QWidget* page6 = NewPage(6, false);
  AddText(page6, "Congratulations, Autorun Corvale is now set up on your computer.", 12, 40, true);
  AddText(page6, "You may need to log in again for some changes to take effect.", 56, 20);
  AddText(page6, "Would you like to launch the sample menu now?", 92, 20);
  AddText(page6,
          "The sample menu not only demonstrates Autorun Corvale, it also provides you with easy "
          "buttons to start the Menu Editor, Help and Website.",
          116, 40);
  Command3_ = new QPushButton(tr("&Launch Sample"), page6);
  Command3_->setObjectName("Command3");
  Command3_->setGeometry(kTextLeft, 170, 120, 26);
  connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void TForm1Cls::BuildUninstallPage() {
  QWidget* page7 = NewPage(7, false);
  AddText(page7, "Setup is performing the requested tasks...", 12, 20);
  const std::array<const char*, 3> items{"Remove Application Files", "Remove Application Folders",
                                         "Remove Application Associations"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The three status rows sit at y 40, 62 and 84.
    const int y = 40 + static_cast<int>(i) * 22;
    auto* status = new QLabel(page7);
    // Named lblStat000, lblStat001 and lblStat002 by the same three-digit padding as the pages.
    status->setObjectName(QString("lblStat%1").arg(i, 3, 10, QChar('0')));
    status->setGeometry(kTextLeft, y, 20, 20);
    status->setStyleSheet("color: blue; font-weight: bold;");
    lblStat_[i] = status;
    auto* label = new QLabel(items[i], page7);
    label->setGeometry(kTextLeft + 24, y, 400, 20);
  }
  unremovedNotice_ =
      AddText(page7, "Some items could not be removed, these items may be removed manually.", 108,
              36, true);
  unremovedLabel_ = AddText(page7, "Unremoved items", 146, 18);
  Memo1_ = new QPlainTextEdit(page7);
  Memo1_->setObjectName("Memo1");
  Memo1_->setGeometry(kTextLeft, 166, 448, 76);
  Memo1_->setReadOnly(true);
  Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The notice, its label and the memo of unremoved items start hidden.
  unremovedNotice_->hide();
  unremovedLabel_->hide();
  Memo1_->hide();
}

}  // namespace corvale::setup
