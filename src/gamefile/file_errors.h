#pragma once
// The messages of a failing file operation: the file, what could not be done and the cause.

#include <string>
#include <string_view>

// The cause of a failure in German, from errno; unusual causes keep the system's own text.
std::string FileErrorCause(int err);

// " Fehler: Die Datei NAME <failedAction> (<cause>)." and the consequence, and stops the run.
[[noreturn]] void FileErrorStop(std::string_view name, std::string_view failedAction, int err,
                                std::string_view consequence = {});
// Its text.
std::string FileErrorText(std::string_view name, std::string_view failedAction, int err,
                          std::string_view consequence = {});
