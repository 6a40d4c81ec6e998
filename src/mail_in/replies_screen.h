#pragma once
// The list of the replies on the console, before the first player's screen: a page of lines at a
// time, turned with PgDn and PgUp; Enter goes on from any page. From a key script the next key
// must be that Enter: a script that meant another screen would otherwise go on in the wrong
// fields, so any other key stops the run with a message that names it.

#include <string>
#include <vector>

// The lines of a page, from line 2; line 24 holds the page's number and the wait.
inline constexpr int kRepliesFirstLine = 2;
inline constexpr int kRepliesPageLines = 21;

// Shows the lines (UTF-8) and waits for Enter.
void ShowRepliesScreen(const std::vector<std::string>& lines);
