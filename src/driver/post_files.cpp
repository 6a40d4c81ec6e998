/*
 * Fills the folder NAME.POST in two steps that share the file-local record `post`. KeepTurnForPost
 * copies the staged reports and reads the address book while the game state still describes the
 * evaluated turn; StagePostFiles later adds the forms for the next deadline and stages everything
 * as one folder replacement. It must run second, since it takes the report and the mail data from
 * the record and not from the game. Without the folder the record stays inactive and the second
 * step does nothing.
 */
#include "driver/post_files.h"

#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/post_inputs.h"
#include "forms/form_text.h"
#include "forms/player_file_name.h"
#include "gamefile/atomic_write.h"
#include "gamefile/file_names.h"
#include "mail_out/address_book.h"
#include "mail_out/mail_text.h"
#include "mail_out/turn_mail.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

// The closing screen shows this many lines about the addresses, the rest counted in one more,
// so that the closing message stays on the screen with them.
constexpr std::size_t kMostAddressLines = 12;
constexpr std::size_t kScreenWidth = 79;

struct TurnForPost {
  bool active = false;
  std::string baseName;
  std::string aus;
  std::optional<AddressBook> book;  // a NAME.ADR that could be read
  std::optional<MailTurn> mail;     // when the book has a sender
  std::vector<std::string> lines;   // for the closing screen
};

// Carries the turn across the change of season between the two steps; each KeepTurnForPost starts
// it afresh.
TurnForPost post;

bool IsFolder(const std::string& name) {
  struct stat st {};
  return stat(OsName(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A copy of the bytes staged under this name, or an empty string when no such file is staged.
std::string StagedBytes(const std::string& name) {
  for (const StagedFile& file : StagedFiles()) {
    if (file.name == name) return *file.bytes;
  }
  return {};
}

void ReadAddresses() {
  const AddressFile file = ReadAddressFile(post.baseName);
  if (!file.problem.empty()) post.lines.push_back(file.problem);
  if (!file.there || !file.problem.empty()) return;
  post.book = ReadAddressBook(file.text);
  post.lines = AddressScreenLines(*post.book, post.baseName + ".ADR");
  // A book without a sender still gets its lines on the closing screen, but `mail` stays empty and
  // no mail is made.
  if (post.book->sender.address.empty()) return;
  post.mail = MailTurnOf(*post.book, post.baseName, post.aus, StagedBytes(post.baseName + ".HTM"));
}

void ShowAddressLines() {
  std::vector<std::string> lines = post.lines;
  if (lines.size() > kMostAddressLines) {
    // The last line is kept for the count: of 15 lines the first 11 stay and the twelfth says that
    // 4 more follow.
    const std::size_t more = lines.size() - (kMostAddressLines - 1);
    lines.resize(kMostAddressLines - 1);
    lines.push_back(" ... und " + std::to_string(more) + " weitere Zeilen zu " + post.baseName +
                    ".ADR.");
  }
  for (std::string& line : lines) {
    if (line.size() > kScreenWidth) line.resize(kScreenWidth);
    Write(line);
    ClearToEndOfLine();  // the last dialogue's text may still stand on this line
    WriteLine();
  }
}

}  // namespace

void KeepTurnForPost() {
  post = TurnForPost{};
  if (!IsFolder(game.gameFileName + ".POST")) return;
  post.active = true;
  post.baseName = game.gameFileName;
  post.aus = StagedBytes(post.baseName + ".AUS");
  ReadAddresses();
}

void StagePostFiles() {
  if (!post.active) return;
  std::vector<FolderFile> files;
  // Indexed by player number from 1, so slot 0 stays unused. After the last turn the texts stay
  // empty, and the mails are made with an empty form.
  std::vector<std::string> forms(static_cast<std::size_t>(game.numPlayers) + 1);
  if (!game.gameOver) {
    const FormsSecret secret = SecretForForms(post.baseName, NotSavedText());
    for (int p = 1; p <= game.numPlayers; ++p) {
      forms[static_cast<std::size_t>(p)] = FormText(p, game.nextDeadline, secret.secret);
      files.emplace_back(FormFileName(p), forms[static_cast<std::size_t>(p)]);
    }
  }
  files.emplace_back(std::string(kReportFileName), ReportInUtf8(post.aus));
  if (post.mail) {
    // One time for all mails of the turn, taken before the loop.
    const std::time_t now = std::time(nullptr);
    for (int p = 1; p <= game.numPlayers; ++p) {
      // The book can be dereferenced here because `mail` is set only after `book`.
      if (!HasAddress(*post.book, p)) continue;
      files.emplace_back(
          MailFileName(p, PlayerAt(p).pseudonym),
          PlayerMail(*post.mail, *post.book, p, forms[static_cast<std::size_t>(p)], now));
    }
  }
  StageFolderReplacement(post.baseName + ".POST", std::move(files), "POST");
  ShowAddressLines();
}
