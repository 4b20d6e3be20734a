#pragma once

#include <string>
#include <string_view>

// Which program opens a document or an address, by the XDG MIME-apps rules (mimeapps.list,
// desktop entries' MimeType), the same lookup the shell launch uses.
namespace corvale::platform {

// MIME type of a host file (by content and name when it exists, by name otherwise) or the
// x-scheme-handler/<scheme> type of an address; inode/directory for a folder.
std::string ContentTypeOf(std::string_view fileOrUrl);

// The default application's program file (the desktop entry's Exec program resolved through
// PATH) for a host file or an address; empty when none is associated.
std::string DefaultProgramFor(std::string_view fileOrUrl);

// The default web browser's program file (handler of x-scheme-handler/http); empty when none.
std::string DefaultBrowserProgram();

}  // namespace corvale::platform
