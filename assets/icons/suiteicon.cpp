/*
 * Turns a pixel size into its compiled-in PNG resource path, and gathers one PNG for each
 * kIconSizes entry into a single QIcon.
 */
#include "icons/suiteicon.h"

namespace corvale::icons {

QString IconResource(int size) {
  return QStringLiteral(":/corvale/icons/corvale-%1.png").arg(size);
}

QString ScalableIconResource() { return QStringLiteral(":/corvale/icons/corvale.svg"); }

QIcon SuiteIcon() {
  QIcon icon;
  for (const int size : kIconSizes) icon.addFile(IconResource(size), QSize(size, size));
  return icon;
}

}  // namespace corvale::icons
