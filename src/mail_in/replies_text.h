#pragma once
// What the replies folder holds, as German lines for the game master: for every player the form
// taken (from which file and sender), refused (every reason, in words he can paste into his
// answer to the player), the empty form or no reply; then the messages without a form and what
// was not read or not taken. The same lines serve standard output (UTF-8) and, through
// ScreenText, the console.

#include <string>
#include <string_view>
#include <vector>

#include "mail_in/replies.h"

// At most this many columns, so that a line fits the console beside its first blank.
inline constexpr std::size_t kReplyTextWidth = 78;

// The lines (UTF-8, without line ends) for the replies folder `folderName`. Texts from the mails
// and the folder are shown with every control character as "?". With mostReasons above 0 a
// refused form shows that many of its reasons and a count of the others.
std::vector<std::string> RepliesText(const RepliesResult& result, const std::string& folderName,
                                     std::size_t mostReasons = 0);

// The lines for a replies folder whose forms cannot be checked: why (`problem`, UTF-8), and every
// entry of the folder as not read.
std::vector<std::string> UncheckedRepliesText(const std::vector<std::string>& entries,
                                              const std::string& folderName,
                                              const std::string& problem);

// Where a reply came from, as the lines name it: "\"cora.eml\", Nachricht 3, von Cora <...>".
std::string ReplySourceText(const ReplySource& source);

// A UTF-8 text in code page 437, a character that the code page lacks as "?".
std::string ScreenText(std::string_view utf8);
