/*
 * Builds the about dialog: the icon given (or the style's computer icon when it is null) at 32 by
 * 32 pixels, beside the product name, the compiled-in version and a notice, over an OK button that
 * accepts the dialog.
 */
#include "player/aboutbox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/version.h"

namespace corvale::player {

// Joins the four compiled-in numbers with dots in major, minor, release, build order, so the text
// always has four parts.
QString ProductVersionText() {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(core::kVersionMajor)
      .arg(core::kVersionMinor)
      .arg(core::kVersionRelease)
      .arg(core::kVersionBuild);
}

AboutBox::AboutBox(QWidget* parent, const QIcon& icon) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About"));
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picIcon"));
  // A null icon would leave the picture label blank, so the style's standard icon stands in for
  // it.
  const QIcon shown = icon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : icon;
  picture->setPixmap(shown.pixmap(32, 32));
  picture->setFixedSize(32, 32);

  auto* product = new QLabel(QStringLiteral("<b>Autorun Corvale</b>"), this);
  product->setObjectName(QStringLiteral("lblProduct"));
  auto* version = new QLabel(QStringLiteral("Version ") + ProductVersionText(), this);
  version->setObjectName(QStringLiteral("lblVersion"));
  auto* notice =
      new QLabel(QStringLiteral("This menu was built with Autorun Corvale, a free tool for making "
                                "autorun menus for discs and sticks."),
                 this);
  notice->setObjectName(QStringLiteral("lblNotice"));
  notice->setWordWrap(true);

  auto* texts = new QVBoxLayout;
  texts->addWidget(product);
  texts->addWidget(version);
  texts->addWidget(notice);
  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // Only an OK button exists, so accept is the dialog's only result.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  setMinimumWidth(320);
}

}  // namespace corvale::player
