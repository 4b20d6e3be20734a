#include "editor/dialogs/helptopics.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/shell.h"

namespace corvale::editor {

std::string HelpTopicUrl(std::string_view programFolder, std::string_view topicId) {
  std::string folder(programFolder);
  if (folder.empty() || folder.back() != '/') folder += '/';
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(folder + kHelpFileName));
  url.setFragment(QString::fromUtf8(topicId.data(), static_cast<qsizetype>(topicId.size())));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

bool OpenHelpTopic(std::string_view programFolder, std::string_view topicId) {
  const std::string url = HelpTopicUrl(programFolder, topicId);
  // The default browser, as a link in any other program would open it.
  const platform::LaunchResult result =
      platform::ShellExecute("open", url, {}, {}, platform::ShowState::Normal);
  if (result.ok()) return true;
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace corvale::editor
