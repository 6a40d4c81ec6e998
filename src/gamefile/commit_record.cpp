/*
 * Turns a CommitRecord into tab-separated text closed by a check value, and back into a record.
 * CommitRecordText rewrites each path through Stored, escapes the fields and seals all lines
 * before the last with ContentCheck. ParseCommitRecord tests that seal before it reads anything
 * else, then splits the lines, undoes the escapes and passes the paths through Resolved. Both
 * sides spell out the same keys and field order by hand, so a change to a line's form has to be
 * made in both.
 */
#include "gamefile/commit_record.h"

#include <cstddef>
#include <string>

#include "gamefile/content_check.h"
#include "state/cp437.h"

namespace {

// The parser compares the first line with this byte for byte, so a change here makes it refuse
// records already on disk.
constexpr std::string_view kHeader = "torvel-Speicherung 1";
// The literal is split after \xa4 because the next letter, c, is a hex digit and would be read as
// part of the escape.
constexpr std::string_view kComment =
    "# Die Dateien eines Zuges, die torvel an ihren Platz bringt. Wird die Arbeit unterbrochen, "
    "vollendet sie der n\xc3\xa4"
    "chste Lauf von torvel.";

// Puts the tab before the field, so an empty field still counts as one. With tabs and line ends
// escaped, even a continued file's tail stays within one field of one line.
void AddField(std::string& line, std::string_view field) {
  line += '\t';
  for (const char c : field) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case '\t':
        line += "\\t";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += c;
    }
  }
}

void AddLine(std::string& text, std::string_view key,
             std::initializer_list<std::string_view> fields) {
  text += key;
  for (const std::string_view f : fields) AddField(text, f);
  text += "\r\n";
}

// Writes `first` in place of bytes.name, which lets the caller pass a path or a converted name.
void AddBytes(std::string& text, std::string_view key, std::string_view first,
              const RecordedBytes& bytes) {
  const std::string size = std::to_string(bytes.size);
  AddLine(text, key, {first, size, bytes.check});
}

// The fields of one line after its key; false for a malformed escape.
bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::size_t i = 0;
  while (i < line.size() && line[i] != '\t') ++i;
  fields.emplace_back(line.substr(0, i));
  // Each tab opens a field, even at the end of the line: "Zug" followed by a lone tab gives two
  // fields, the second empty, just as AddField wrote it.
  while (i < line.size()) {
    ++i;  // the tab
    std::string field;
    while (i < line.size() && line[i] != '\t') {
      if (line[i] != '\\') {
        field += line[i++];
        continue;
      }
      // A backslash as the last character of a line has nothing to escape.
      if (i + 1 >= line.size()) return false;
      const char e = line[i + 1];
      if (e == '\\') {
        field += '\\';
      } else if (e == 't') {
        field += '\t';
      } else if (e == 'r') {
        field += '\r';
      } else if (e == 'n') {
        field += '\n';
      } else {
        return false;
      }
      i += 2;
    }
    fields.push_back(std::move(field));
  }
  return true;
}

bool ParseSize(const std::string& text, uint64_t& size) {
  // Nineteen digits reach at most 9999999999999999999, which fits in 64 bits, so the sum below
  // cannot overflow.
  if (text.empty() || text.size() > 19) return false;
  size = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

bool ParseBytes(const std::string& name, const std::string& size, const std::string& check,
                RecordedBytes& bytes) {
  // The size may already be stored in `bytes` when the check value is refused, so callers drop the
  // result on false.
  if (!ParseSize(size, bytes.size) || check.size() != 16 ||
      check.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return false;
  }
  bytes.name = name;
  bytes.check = check;
  return true;
}

// A path from the current folder as the record writes it (see the header).
std::string Stored(const std::string& path, const std::string& recordDir, const std::string& cwd) {
  // With recordDir "../sync" and cwd "/g/run", "../sync/a.txt" becomes "a.txt" and "b.txt" becomes
  // "/g/run/b.txt". Paths are compared as text, without resolving dots or links.
  if (path.empty() || path[0] == '/') return path;
  if (recordDir == ".") {
    // From ".", only a path that starts with "../" leaves the record's folder; it falls through to
    // the absolute form.
    if (path.rfind("../", 0) != 0) return path;
  } else if (path.size() > recordDir.size() + 1 && path.rfind(recordDir + "/", 0) == 0) {
    return path.substr(recordDir.size() + 1);
  }
  return cwd.empty() ? path : cwd + "/" + path;
}

// Reverses Stored for paths below the record's folder: "a.txt" becomes "../sync/a.txt" again. A
// path stored as absolute stays absolute.
std::string Resolved(const std::string& stored, const std::string& recordDir) {
  if (stored.empty() || stored[0] == '/' || recordDir == ".") return stored;
  return recordDir + "/" + stored;
}

// A name that code page 437 cannot hold is kept as UTF-8 rather than making the record unreadable.
std::string ShownName(const std::string& utf8) {
  std::string name;
  return cp437::FromUtf8(utf8, name) ? name : utf8;
}

}  // namespace

std::string CommitRecordText(const CommitRecord& record, const std::string& recordDir,
                             const std::string& cwd) {
  const auto stored = [&](const std::string& path) { return Stored(path, recordDir, cwd); };
  std::string text(kHeader);
  text += "\r\n";
  text += kComment;
  text += "\r\n";
  // An empty turn gets no line, and the parser then leaves the field empty.
  if (!record.turn.empty()) AddLine(text, "Zug", {record.turn});
  if (record.replacesGameFile) {
    AddBytes(text, "Spieldatei", stored(record.gameTarget), record.gameFile);
  }
  for (const RecordedEntry& e : record.entries) {
    const std::string name = cp437::ToUtf8(e.name);
    // Tested before `moved` and `folder`, since a continued entry has a line form of its own: no
    // temporary path, but the tail at the end.
    if (e.continued) {
      const std::string size = std::to_string(e.bytes.size);
      AddLine(text, "Fortgesetzt", {name, stored(e.target), size, e.bytes.check, e.tail});
    } else if (e.moved) {
      if (e.folder) {
        AddLine(text, "Abgelegt", {name, stored(e.temp), stored(e.target)});
      } else {
        const std::string size = std::to_string(e.bytes.size);
        AddLine(text, "Verschoben", {name, stored(e.temp), stored(e.target), size, e.bytes.check});
      }
    } else if (e.folder) {
      AddLine(text, "Ordner", {name, stored(e.temp), stored(e.target)});
      for (const RecordedBytes& b : e.contents) {
        AddBytes(text, "Inhalt", cp437::ToUtf8(b.name), b);
      }
    } else {
      const std::string size = std::to_string(e.bytes.size);
      AddLine(text, "Datei", {name, stored(e.temp), stored(e.target), size, e.bytes.check});
    }
  }
  // The check value is computed before AddLine appends to the text, so it covers everything up to
  // the line end before "Ende".
  AddLine(text, "Ende", {ContentCheck(text)});
  return text;
}

std::optional<CommitRecord> ParseCommitRecord(std::string_view text, const std::string& recordDir) {
  // The check value closes the text: a cut or changed record is never taken for a whole one.
  constexpr std::string_view kEnd = "Ende\t";
  // The last match is taken because an earlier field may itself end in "Ende" and be followed by a
  // tab.
  const std::size_t end = text.rfind(kEnd);
  // The closing line must start a line and match to the last byte, so text added after it is
  // refused too.
  if (end == std::string_view::npos || (end > 0 && text[end - 1] != '\n') ||
      text.substr(end) != std::string(kEnd) + ContentCheck(text.substr(0, end)) + "\r\n") {
    return std::nullopt;
  }
  CommitRecord record;
  std::vector<std::string> fields;
  std::size_t pos = 0;
  bool first = true;
  while (pos < end) {
    const std::size_t lineEnd = text.find("\r\n", pos);
    if (lineEnd == std::string_view::npos || lineEnd >= end) return std::nullopt;
    const std::string_view line = text.substr(pos, lineEnd - pos);
    pos = lineEnd + 2;
    if (first) {
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    if (!line.empty() && line[0] == '#') continue;
    if (!SplitFields(line, fields)) return std::nullopt;
    const std::string& key = fields[0];
    // Field counts include the key, so "Zug" with one value has two.
    if (key == "Zug" && fields.size() == 2) {
      record.turn = fields[1];
    } else if (key == "Spieldatei" && fields.size() == 4) {
      record.replacesGameFile = true;
      record.gameTarget = Resolved(fields[1], recordDir);
      if (!ParseBytes({}, fields[2], fields[3], record.gameFile)) return std::nullopt;
    } else if (key == "Datei" && fields.size() == 6) {
      // Filled by position, so the order of RecordedEntry's members matters; `continued` and
      // `tail` keep their defaults.
      RecordedEntry e{ShownName(fields[1]),
                      Resolved(fields[2], recordDir),
                      Resolved(fields[3], recordDir),
                      false,
                      false,
                      {},
                      {}};
      if (!ParseBytes(e.name, fields[4], fields[5], e.bytes)) return std::nullopt;
      record.entries.push_back(std::move(e));
    } else if (key == "Verschoben" && fields.size() == 6) {
      RecordedEntry e{ShownName(fields[1]),
                      Resolved(fields[2], recordDir),
                      Resolved(fields[3], recordDir),
                      false,
                      true,
                      {},
                      {}};
      if (!ParseBytes(e.name, fields[4], fields[5], e.bytes)) return std::nullopt;
      record.entries.push_back(std::move(e));
    } else if (key == "Fortgesetzt" && fields.size() == 6) {
      // There is no temporary path here, so size and check value sit one field earlier than in a
      // "Datei" line.
      RecordedEntry e{
          ShownName(fields[1]), {}, Resolved(fields[2], recordDir), false, false, {}, {}};
      if (!ParseBytes(e.name, fields[3], fields[4], e.bytes)) return std::nullopt;
      e.continued = true;
      e.tail = fields[5];
      record.entries.push_back(std::move(e));
    } else if (key == "Abgelegt" && fields.size() == 4) {
      record.entries.push_back({ShownName(fields[1]),
                                Resolved(fields[2], recordDir),
                                Resolved(fields[3], recordDir),
                                true,
                                true,
                                {},
                                {}});
    } else if (key == "Ordner" && fields.size() == 4) {
      record.entries.push_back({ShownName(fields[1]),
                                Resolved(fields[2], recordDir),
                                Resolved(fields[3], recordDir),
                                true,
                                false,
                                {},
                                {}});
    } else if (key == "Inhalt" && fields.size() == 4 && !record.entries.empty() &&
               record.entries.back().folder && !record.entries.back().moved) {
      // Belongs to the latest entry, so it is accepted only after its "Ordner" line or another
      // "Inhalt" line of that folder.
      RecordedBytes b;
      if (!ParseBytes(ShownName(fields[1]), fields[2], fields[3], b)) return std::nullopt;
      record.entries.back().contents.push_back(std::move(b));
    } else {
      // An unknown key, a wrong field count or an empty line refuses the whole record, since
      // skipping it could lose a step.
      return std::nullopt;
    }
  }
  // A text holding only a valid "Ende" line passes the seal but never enters the loop, so the
  // absent header is caught here.
  if (first) return std::nullopt;
  return record;
}
