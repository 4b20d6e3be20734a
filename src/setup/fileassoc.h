#pragma once

#include <string>
#include <string_view>
#include <vector>

// The ".mnu" file type: a shared-mime-info package that names the type, the MIME database
// rebuilt from it, and the editor as the type's default application in mimeapps.list.
namespace corvale::setup {

inline constexpr std::string_view kMenuMimeType = "application/x-corvale-menu";
inline constexpr std::string_view kMimePackageName = "corvale-menu.xml";
// The hidden application entry that opens a menu file in the installed editor.
inline constexpr std::string_view kHandlerEntryName = "corvale-menu-editor.desktop";

struct AssociationFolders {
  std::string dataHome;    // $XDG_DATA_HOME: mime/packages, applications
  std::string configHome;  // $XDG_CONFIG_HOME: mimeapps.list
};

// The MIME type an extension (".mnu") is declared as.
std::string MimeTypeOfExtension(std::string_view extension);

// Declares the extension's type (globbed in any case) with description, makes an entry that
// opens such files with program, and sets that entry as the type's default. error says why
// it failed.
bool AssociateExtension(std::string_view extension, const std::string& program,
                        std::string_view description, const AssociationFolders& folders,
                        std::string& error);

// The folders the association writes into, each made before it where missing.
std::vector<std::string> FoldersOfAssociation(const AssociationFolders& folders);

// Takes all three back. Answers true when it failed, also when there was no association. With
// no other package left, the MIME database goes too, and a mimeapps.list left with nothing but
// an empty [Default Applications] group is deleted: the folders they kept can go.
bool RemoveExtensionKey(std::string_view extension, const AssociationFolders& folders);

// mimeapps.list text with "type=entry;" set (or removed, entry empty) in [Default
// Applications]; other groups, keys and comments stay as they were.
std::string SetDefaultApplication(std::string_view mimeApps, std::string_view type,
                                  std::string_view entry);
// The default entry mimeapps.list names for type; empty when none.
std::string DefaultApplication(std::string_view mimeApps, std::string_view type);

}  // namespace corvale::setup
