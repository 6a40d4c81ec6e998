#pragma once
// How messages quote the journal: its UTF-8 texts shown in code page 437, and the error stop
// that names a line of it.

#include <string>

// A UTF-8 text of the journal as code page 437 for a message; what has no byte shows as "?".
std::string Shown(const std::string& utf8);

// A text of the journal between quotes, for a message; an overlong one by its start only.
std::string Quoted(const std::string& utf8);

// " Fehler in NAME.PRO, Zeile N: <problem>. Es wurde nichts gespeichert; ..." and the stop.
[[noreturn]] void JournalLineError(const std::string& journalName, int line,
                                   const std::string& problem);
