/*
 * Sends each problem to ErrorStop or, once CollectProblems has set a list, appends it there.
 */
#include "gamefile/game_file_problems.h"

#include "state/run_end.h"

namespace {

// Borrowed, not owned: reset it to null before the list is destroyed.
std::vector<std::string>* collected = nullptr;

}  // namespace

std::string LineProblemText(std::string_view fileName, int line, std::string_view problem) {
  std::string text(" Fehler in ");
  text += fileName;
  text += ", Zeile ";
  text += std::to_string(line);
  text += ": ";
  text += problem;
  text += '.';
  return text;
}

void ReportProblem(std::string message) {
  // ErrorStop does not return, so null is never dereferenced below.
  if (collected == nullptr) ErrorStop(std::move(message));
  collected->push_back(std::move(message));
}

void ReportFinalProblem(std::string message) {
  ReportProblem(std::move(message));
  // Reached only while collecting; CheckGameFile catches it and keeps the problems gathered.
  throw ReadingEnded{};
}

void CollectProblems(std::vector<std::string>* into) {
  collected = into;
}

bool CollectingProblems() {
  return collected != nullptr;
}
