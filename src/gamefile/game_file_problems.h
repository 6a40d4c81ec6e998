#pragma once
// The problems found in a game file. A run stops at the first one with its message; a check of
// the file (torvel --pruefen) collects every one it can find and reads on where it can.

#include <string>
#include <string_view>
#include <vector>

// " Fehler in NAME.DAT, Zeile N: <problem>." (code page 437).
std::string LineProblemText(std::string_view fileName, int line, std::string_view problem);

// A problem after which the file can be read on: the run stops; a check notes it and goes on
// with a harmless value in its place.
void ReportProblem(std::string message);

// A problem after which nothing more can be read (the file ends, a count beyond its table):
// the run stops; a check notes it and ends its reading (ReadingEnded).
[[noreturn]] void ReportFinalProblem(std::string message);
struct ReadingEnded {};

// While `into` is set, problems are collected there instead of stopping the run.
void CollectProblems(std::vector<std::string>* into);
bool CollectingProblems();
