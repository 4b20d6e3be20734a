#pragma once

#include <string>
#include <string_view>

// Start-up rules of the player that need no window.
namespace corvale::player {

// The menu named on the command line: cut after the first backslash or slash while there is
// one; then after the first colon, and test again. "D:\menus\Sub.MNU", "C:Sub.mnu" and
// "/media/cd/Sub.mnu" give "Sub.MNU", "Sub.mnu" and "Sub.mnu".
std::string MenuNameFromArgument(std::string_view argument);

// The first line of "remotezvlaunch.txt", trimmed of surrounding blanks.
std::string FirstLineTrimmed(std::string_view text);

// "\" appended unless the text already ends in one.
std::string WithBackslash(std::string text);

}  // namespace corvale::player
