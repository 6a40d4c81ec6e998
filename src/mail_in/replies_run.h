#pragma once
// The players' replies in a run: the folder NAME.EIN/ is read once the game file is read, its
// list is shown, and the forms taken answer the order dialogue (reply_answers.h). At a terminal
// the folder is read whenever it holds something; with a key script only when asked for
// (`torvel --antworten`), so that a script means the same whatever lies beside it. A replayed
// journal that holds every answer of the turn takes nothing from the folder and leaves it.

#include <string>

// `torvel --antworten`: a run whose keys come from a script reads the replies too.
void RequestReplies(bool requested);

// True when this run reads the replies folder (a terminal, or asked for).
bool RepliesAreRead();

// The replies folder of baseName (code page 437), such as "BSP.EIN".
std::string RepliesFolderName(const std::string& baseName);

// Before anything of the game is written: a replies folder that the run reads must be a folder,
// or a link to one, and not the game's own folder or its archive; the forms' folder NAME.POST,
// when there is something of that name, must be a folder or a link to one. Anything else in their
// place stops the run with a message that names it.
void CheckRepliesFolder(const std::string& baseName);

// Once the game file is read and before the first player's screen: when the replies folder holds
// anything, it is read, its list shown until Enter, and the forms taken answer the dialogue.
void TakeReplies(const std::string& baseName);

// When the turn is saved: every file of the replies folder that the run read is moved with the
// commit into the turn's folder of the archive (EIN/), provided it still holds what was read, so
// that the next turn starts with what came later. A file whose name has no code page 437 form
// cannot be named in the commit and stays.
void FileRepliesWithTheTurn();
