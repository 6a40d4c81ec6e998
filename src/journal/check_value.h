#pragma once
// The check value that ties a journal to the game file it was recorded against. It is taken over
// the game file as NAME.OLD holds it (the line copy of the backup), so that the same game
// matches whether it lies in NAME.DAT or has come back from NAME.OLD or the archive.

#include <string>

// "1142 Bytes, Prüfwert 5d7e0c3b9a2f4e61" (UTF-8) for the bytes of a game file.
std::string CheckValueOf(const std::string& gameFileBytes);
// The same for the line copy of a game file, already made.
std::string CheckValueOfCopy(const std::string& copy);
