#pragma once
// The game's web folder NAME.WEB/, ready to be copied to a web server as it is: the style sheet
// and the five order images, the page of every turn as zuege/1905-2.htm (the turn's NAME.HTM
// byte for byte, so that its ../boerse.css resolves), the history verlauf.txt and the game's
// page index.html. Its files are made here as names and bytes; putting them in place is the
// commit's. A turn's files cost the same at every length of the game, index.html aside.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gamefile/file_system.h"
#include "web/history.h"

struct WebFile {
  std::string path;   // inside the folder, such as "zuege/1905-2.htm" (ASCII)
  std::string bytes;  // the whole file; a continued one's bytes after its first `keep`
  // The history that a turn adds its line to: the file keeps its first `keep` bytes.
  bool continues = false;
  std::size_t keep = 0;

  bool operator==(const WebFile&) const = default;
};

inline constexpr std::string_view kHistoryFileName = "verlauf.txt";
inline constexpr std::string_view kIndexFileName = "index.html";

// "zuege/1905-2.htm": the turn's page, as index.html links to it.
std::string TurnPagePath(const TurnRecord& turn);

// The history that the folder keeps, as verlauf.txt holds it: its text and its turns.
struct FolderHistory {
  std::string_view text;  // empty while the folder has none
  std::vector<TurnRecord> turns;
  bool continuable = false;  // the file can take a turn's line in place (one name, writable)
  MappedFile file = {};      // the text's bytes, when read from the folder
};

// The files that a saved turn gives the folder: the companions, the turn's page, the history
// with the turn put in (a redo replacing its turn) and index.html. `history` is the folder's
// history before the turn, and holds the turn afterwards. Apart from index.html, which shows every
// turn, the work is the same at every length of the game: a continuable history gets the turn's
// line as its last (a redo's in place of the last), any other is written whole with its other
// lines copied, not made again.
std::vector<WebFile> WebFilesOfTurn(FolderHistory& history, const TurnRecord& turn,
                                    std::string turnPage);

// A turn with its page, as the archive holds it.
struct TurnWithPage {
  TurnRecord record;
  std::string page;  // the turn's NAME.HTM
};

// The whole folder from every turn of the game, in the order of the game: the companions, every
// turn's page, the history and index.html. The same turns give the same bytes as the turns'
// own updates gave, one after the other.
std::vector<WebFile> WholeWebFolder(const std::vector<TurnWithPage>& turns);

// Reads the folder's history (folder as the run names it, such as "BSP.WEB"). False when the
// folder has none, or one that cannot be read or is not such a file (the folder is then made
// again from the archive); badLine names the line that is not as it should be, 0 when the file
// is missing or cannot be read.
bool ReadFolderHistory(const std::string& folder, FolderHistory& history, int& badLine);

// The files whose bytes differ from the folder's file of that path, or that the folder does
// not have: only they need to be written, so that an upload that copies changed files moves
// only what a turn changed. A file of another size is not read.
std::vector<WebFile> ChangedWebFiles(const std::string& folder, std::vector<WebFile> files);
