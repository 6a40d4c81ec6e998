#pragma once
// Replacing a file as a whole: the bytes go to a temporary file beside it, which is synced and
// renamed over the name, so the name always holds either the old file or the complete new one.

#include <string>
#include <string_view>

// Writes bytes as the new content of the file `name`. A file it replaces keeps its permissions;
// a new file gets those of a normal create (0666 less the umask). Any failure removes the
// temporary file, leaves the old file as it was and stops the run with a message naming the
// file and the cause.
void ReplaceFile(const std::string& name, std::string_view bytes);

// Removes the temporary files that a killed run of this game may have left beside baseName.DAT,
// .OLD, .AUS, .TAB and .HTM. Only safe while the run holds the game's lock.
void RemoveLeftoverTemporaryFiles(const std::string& baseName);
