/*
 * Edits a menu's expiry year, month, day and message in a modal dialog, converting between the
 * menu's stored form and what the widgets show. ExpiryOf copies the fields out of a menu. TForm4
 * shows them as Unicode with plain line feeds. cmdOK_Click turns the typed texts back into
 * Windows-1252 with CR LF before Run returns them, and ApplyExpiry writes them into a menu. The
 * date parts stay strings exactly as typed; only their character set is checked.
 */
#include "editor/dialogs/tform4.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "core/foundation/cp1252.h"

namespace corvale::editor {

namespace {

constexpr const char* kCaption = "Autorun Corvale Menu Editor";
constexpr const char* kNotCp1252Message =
    "The expiry settings contain characters that cannot be stored in a menu file. Please use "
    "only characters of the Western European (Windows-1252) character set.";

// The menu keeps its texts as Windows-1252 bytes with CR LF line ends; the dialog shows them
// as Unicode with "\n".
QString ShownText(const std::string& stored) {
  QString text = QString::fromStdString(core::Cp1252ToUtf8(stored));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string StoredText(const QString& shown) {
  QString text = shown;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  // The result is UTF-8 with CR LF line ends; cmdOK_Click converts it to Windows-1252 afterwards.
  return text.toStdString();
}

}  // namespace

ExpirySettings ExpiryOf(const core::TZVMenu& menu) {
  // A field-for-field copy. ApplyExpiry is its inverse, so ApplyExpiry(menu, ExpiryOf(menu))
  // leaves the menu unchanged.
  return {menu.expiryYear, menu.expiryMonth, menu.expiryDay, menu.expiryMessage};
}

void ApplyExpiry(core::TZVMenu& menu, const ExpirySettings& settings) {
  menu.expiryYear = settings.year;
  menu.expiryMonth = settings.month;
  menu.expiryDay = settings.day;
  menu.expiryMessage = settings.message;
}

TForm4::TForm4(const ExpirySettings& settings, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("Expiry Settings"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // Each date edit starts with its stored field converted for display and is capped at 60 pixels
  // wide.
  const auto smallEdit = [this](const char* name, const std::string& value) {
    auto* edit = new QLineEdit(ShownText(value), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(60);
    return edit;
  };
  txtYear_ = smallEdit("txtYear", settings.year);
  txtMonth_ = smallEdit("txtMonth", settings.month);
  txtDay_ = smallEdit("txtDay", settings.day);
  memo1_ = new QPlainTextEdit(ShownText(settings.message), this);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* date = new QGridLayout;
  date->addWidget(new QLabel(QStringLiteral("Year"), this), 0, 0);
  date->addWidget(new QLabel(QStringLiteral("Month"), this), 0, 1);
  date->addWidget(new QLabel(QStringLiteral("Day"), this), 0, 2);
  date->addWidget(txtYear_, 1, 0);
  date->addWidget(txtMonth_, 1, 1);
  date->addWidget(txtDay_, 1, 2);
  // The empty fourth column takes the spare width, so the three edits stay at the left.
  date->setColumnStretch(3, 1);

  auto* noteTitle = new QLabel(QStringLiteral("Note"), this);
  QFont bold = noteTitle->font();
  bold.setBold(true);
  noteTitle->setFont(bold);
  auto* note = new QLabel(
      QStringLiteral("If you do not want any expiry message to appear then do not enter a date "
                     "above."),
      this);
  note->setWordWrap(true);

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(ok, &QPushButton::clicked, this, &TForm4::cmdOK_Click);
  // Cancel rejects directly, without converting or checking the texts, so result_ stays empty.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Expiry Date"), this));
  layout->addLayout(date);
  layout->addWidget(new QLabel(QStringLiteral("Expiry Message"), this));
  // Stretch factor 1 gives the memo all the extra height when the dialog grows.
  layout->addWidget(memo1_, 1);
  layout->addWidget(noteTitle);
  layout->addWidget(note);
  layout->addLayout(buttons);
  resize(340, 300);
}

void TForm4::cmdOK_Click() {
  const std::optional<std::string> year = core::Utf8ToCp1252(StoredText(txtYear_->text()));
  const std::optional<std::string> month = core::Utf8ToCp1252(StoredText(txtMonth_->text()));
  const std::optional<std::string> day = core::Utf8ToCp1252(StoredText(txtDay_->text()));
  // Each field converts on its own. A single character outside Windows-1252 in any field leaves
  // that field's optional empty.
  const std::optional<std::string> message = core::Utf8ToCp1252(StoredText(memo1_->toPlainText()));
  // A text the menu file cannot hold is refused before anything is stored.
  if (!year || !month || !day || !message) {
    prompter_.ShowMessageBox(kNotCp1252Message, core::MessageKind::Warning,
                             core::MessageButtons::Ok, kCaption);
    // The dialog stays open with the typed texts, so the author can correct them.
    return;
  }
  result_ = ExpirySettings{*year, *month, *day, *message};
  // result_ is set before accept() ends exec, so Run returns it.
  accept();
}

std::optional<ExpirySettings> TForm4::Run() {
  // Cleared first, so a value from an earlier run is not returned after a cancel.
  result_.reset();
  exec();
  return result_;
}

}  // namespace corvale::editor
