#pragma once
// The replies in a game's folder NAME.EIN/, read as a turn would take them: for every player
// the form that counts (taken, refused, empty, or no reply), and what in the folder was not read
// or not taken, with the reasons. Reading touches nothing: no file is changed or moved.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/form_reader.h"
#include "forms/kennung.h"
#include "mail_in/reply_file.h"
#include "mail_in/reply_source.h"
#include "state/game_state.h"

enum class ReplyKind { kNoReply, kEmptyForm, kTaken, kRefused };

// A form as it stands in a message.
struct FormAt {
  ReplySource source;
  int line = 0;  // its first line in the message's text
};

struct PlayerReply {
  ReplyKind kind = ReplyKind::kNoReply;
  std::array<int32_t, kMaxCountries + 1> orders{};  // kTaken: by country, 0 where none
  FormAt form;  // kTaken, kRefused: the form that decides; kEmptyForm: the first empty one
  std::vector<FormProblem> problems;  // kRefused: every reason
  // Two or more filled forms: the others, earliest first. When they cannot be ordered (some
  // with a Date and some without, two equal dates), `unordered` is set and none is taken.
  std::vector<FormAt> others;
  bool unordered = false;
};

// What the folder held, for moving what was read into the archive when the turn is saved.
struct FolderEntry {
  std::string name;    // in the folder
  std::string readAs;  // the file read: the name, "X.mbox/mbox"; empty when nothing was read
  // The file read as it was then; a file that differs from this has changed since.
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t fileTime = 0;  // modification time, nanoseconds since 1970
  std::string bytes;     // what was read
};

struct RepliesResult {
  std::array<PlayerReply, kMaxPlayers + 1> players;  // by player number, 1..numPlayers
  std::vector<NotTaken> notRead;         // files, messages and parts not read; forms of nobody
  std::vector<ReplySource> withoutForm;  // messages and text files that hold no form
  int deleted = 0;                       // messages marked as deleted in a folder file, skipped
  std::vector<FolderEntry> entries;      // every entry of the folder, in name order
};

// The largest file that is read. A reply with its form is a few kilobytes, a whole folder of a
// turn's replies with pictures attached a few megabytes; a larger file is not a turn's mail,
// and reading it would only cost memory and time.
inline constexpr off_t kLargestReplyFile = off_t{32} * 1024 * 1024;

// True when the folder exists and holds at least one entry.
bool HoldsReplies(const std::string& folder);

// The names of the folder's entries, in name order; none when it cannot be listed.
std::vector<std::string> ReplyFolderEntries(const std::string& folder);

// Reads every entry of the folder against the game state and the game's secret.
RepliesResult ReadReplies(const std::string& folder, const FormSecret& secret);

// The choice per player among the messages of all files read (ReadReplies ends with it).
void ChooseReplies(const std::vector<ReplyFile>& files, RepliesResult& result);
