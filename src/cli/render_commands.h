#pragma once

#include <QStringList>

// The commands that draw menu pictures; each needs the drawing application it makes itself.
// Both return the exit status (commands.h).
namespace corvale::cli {

// corvale render MENU.mnu -o PREVIEW.png: the menu as the player first shows it.
int RunRender(const QStringList& arguments);
// corvale rerender MENU.mnu [-o OUT.mnu]: the menu's texts and shapes drawn again and saved.
int RunRerender(const QStringList& arguments);
// corvale compose MENU.json -o MENU.mnu: a menu made from its description; draws the texts
// and shapes the description gives no pictures for.
int RunCompose(const QStringList& arguments);

}  // namespace corvale::cli
