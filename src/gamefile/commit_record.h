#pragma once
// The commit record: what the commit of a turn is putting in place, written and synced beside the
// game file before the first of its files is renamed into place and removed when the last one is.
// A run that finds one after a kill or a power failure completes those renames, so that the folder
// holds the whole new turn; until it is complete, no run works on the game.
//
// The record is a short UTF-8 text, one entry a line, fields split by tabs (a tab, a line end or a
// backslash in a field written as \t, \r, \n, \\), closed by the check value of all lines before:
//
//   torvel-Speicherung 1
//   # ...a comment for the reader...
//   Zug        1905-2
//   Spieldatei <path of the game file>  <size>  <check value of the game file that is replaced>
//   Datei      <name>  <temporary path>  <path>  <size>  <check value>
//   Ordner     <name>  <temporary path>  <path>
//   Inhalt     <name in the folder>  <size>  <check value>      (the files of the folder above)
//   Verschoben <name>  <path>  <path in a temporary folder>  <size>  <check value>
//   Abgelegt   <name>  <path of a folder>  <path in a temporary folder>
//   Fortgesetzt <name>  <path>  <size kept>  <check value of the bytes kept>  <bytes after them>
//   Ende       <check value of the lines before>
//
// Each line from "Datei" on is one step, in the order they are done: a rename of a file or folder
// waiting under its temporary name, of a file moved into the turn's folder while it waits, of a
// folder that a new one replaces moved there; or a file continued in place, whose first bytes stay
// and whose new bytes the line itself holds.
//
// A path in the record's folder (or below it) is written relative to that folder, so that a game
// folder moved or copied as a whole still holds what the record lists; any other path (where a
// link leads elsewhere) is written absolute, so that a run started in another folder completes it
// as well. Names are the run's names of the files, for messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file as the record knows it: its name (in a folder: its name there), length and check value.
struct RecordedBytes {
  std::string name;
  uint64_t size = 0;
  std::string check;
};

// One file or folder of the commit, in the order they are put in place.
struct RecordedEntry {
  std::string name;  // code page 437, as the run names it
  std::string temp;  // the temporary file or folder it waits under; where a moved one lies
  std::string target;
  bool folder = false;
  bool moved = false;   // moved from its place (temp) into a temporary folder (target)
  RecordedBytes bytes;  // a file's; a continued file's bytes that stay
  std::vector<RecordedBytes> contents;  // a folder's files
  bool continued = false;  // continued in place (target): `tail` follows the bytes that stay
  std::string tail = {};
};

struct CommitRecord {
  std::string turn;  // "1905-2" (the archive folder's name), or empty
  // The game file that the commit replaces, as the run read it.
  bool replacesGameFile = false;
  std::string gameTarget;
  RecordedBytes gameFile;
  std::vector<RecordedEntry> entries;
};

// The text of the record, whose paths are given from the current folder cwd (an absolute path),
// for a record that lies in recordDir (a path from the current folder, such as "." or "../sync").
std::string CommitRecordText(const CommitRecord& record, const std::string& recordDir,
                             const std::string& cwd);

// The record of the text, with its paths from the current folder for a record in recordDir;
// nullopt for a text that is not a whole record of this form.
std::optional<CommitRecord> ParseCommitRecord(std::string_view text, const std::string& recordDir);
