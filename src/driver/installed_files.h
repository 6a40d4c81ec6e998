#pragma once
// Where the installed companions of the program lie: the sample game and the files of the web
// page, in share/torvel/ beside the bin/ folder of the program.

#include <string>

// Two lines (UTF-8) for the usage text that name the folder.
std::string InstalledFilesText();
