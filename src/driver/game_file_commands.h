#pragma once
// The commands that work on a game file outside a turn:
//   torvel --neu NAME        a new game NAME.DAT, asked for in the program's own screens;
//   torvel --pruefen NAME    a check of NAME.DAT that names every problem and changes nothing;
//   torvel --eingang NAME    what a run would take from the replies folder (replies_command.h);
//   torvel --formulare NAME  the players' order forms in NAME.POST/ (forms_command.h);
//   torvel --web NAME        the web folder NAME.WEB/ made from the archive (web_files.h).
// NAME is the base name as the game's selection takes it, given in UTF-8 on the command line.

#include <string_view>

// True for "--neu", "--pruefen", "--eingang", "--formulare" and "--web".
bool IsGameFileCommand(std::string_view option);

// Runs the command on the name; gives the exit code.
int RunGameFileCommand(std::string_view option, const char* name);
