#pragma once
// The files of a turn beyond the five of the commit: the journal NAME.PRO, the lock file and the
// archive NAME.ARCHIV/, and the commit record that the commit of a turn leaves while it puts the
// files in place. The lock and the record belong to the game file itself: they lie beside the
// file that NAME.DAT stands for (where a link leads), so that every run on that game finds them,
// whatever folder it was started in.

#include <string>
#include <string_view>

// A path beside the game file of baseName: the game file's path without its ".DAT" (in any case),
// its name given the prefix and the ending ("BSP.LCK", "../sync/.spiel.torvel-commit").
std::string BesideGameFile(const std::string& baseName, std::string_view prefix,
                           std::string_view ending);
// The same beside a game file whose links are already followed to gameTarget, for a step that
// needs the game file's place more than once and must see one place throughout.
std::string BesideTarget(const std::string& gameTarget, std::string_view prefix,
                         std::string_view ending);

// The lock file, such as "BSP.LCK".
std::string LockFilePath(const std::string& baseName);
// The commit record, such as ".BSP.torvel-commit".
std::string CommitRecordPath(const std::string& baseName);

// A path of the file system as a message shows it (code page 437); fallback when it has no such
// form.
std::string ShownPath(const std::string& osPath, const std::string& fallback);

// Before anything of the game is written: NAME.PRO and the lock file that are links must lead to a
// plain file (or to nothing yet), NAME.ARCHIV that is a link to a folder, and none of them to
// another file of the turn; otherwise the run stops with a message that names them. Where the
// forms' folder NAME.POST is there, it must be a folder outside the game's folder and archive, and
// the key file NAME.KEY a plain file (or nothing yet) that is no other file of the turn.
void CheckLinksOfTheTurn(const std::string& baseName);
