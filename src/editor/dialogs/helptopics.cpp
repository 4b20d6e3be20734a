#include "editor/dialogs/helptopics.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/shell.h"

namespace corvale::editor {

std::string HelpPageUrl(std::string_view programFolder) {
  std::string folder(programFolder);
  // "/opt/app" and "/opt/app/" give the same path; an empty folder becomes "/" followed by the
  // file name.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return QUrl::fromLocalFile(QString::fromStdString(folder + kHelpFileName))
      .toString(QUrl::FullyEncoded)
      .toStdString();
}

std::string HelpTopicUrl(std::string_view programFolder, std::string_view topicId) {
  QUrl url(QString::fromStdString(HelpPageUrl(programFolder)));
  url.setFragment(QString::fromUtf8(topicId.data(), static_cast<qsizetype>(topicId.size())));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

bool OpenHelpTopic(std::string_view programFolder, std::string_view topicId,
                   const std::function<bool(const std::string& address)>& openAddress) {
  if (!openAddress) return false;
  // The address stays an address: a file name cannot carry the topic.
  return openAddress(HelpTopicUrl(programFolder, topicId)) ||
         openAddress(HelpPageUrl(programFolder));
}

bool OpenHelpTopic(std::string_view programFolder, std::string_view topicId) {
  // Tries the platform shell's open verb first, then Qt's desktop services with the same address.
  const auto open = [](const std::string& address) {
    return platform::ShellExecute("open", address, {}, {}, platform::ShowState::Normal).ok() ||
           QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
  };
  return OpenHelpTopic(programFolder, topicId, open);
}

}  // namespace corvale::editor
