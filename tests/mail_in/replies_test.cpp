// Real mails, made by Python's email package the way mail programs make them, read from a
// replies folder: what is taken for whom, what is refused, and what is not read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "mail_in/replies.h"
#include "mail_test_game.h"

namespace {

// Gives one line per entry, in the order of the list, so that a single comparison checks file
// names, reasons, their order and that nothing else was reported. An empty list gives "".
std::string Joined(const std::vector<NotTaken>& entries) {
  std::string text;
  for (const NotTaken& entry : entries) text += entry.source.file + ": " + entry.reason + "\n";
  return text;
}

// The mails are made once for the whole suite and shared through root_. The game is global, so
// SetUp starts it again before each test.
class Replies : public testing::Test {
 protected:
  // The game must stand before WriteForms, which goes through its players. The script then gets
  // the folder of these forms and the folder for its cases, so what it builds on was written with
  // TestSecret, the same secret that Read passes to ReadReplies.
  static void SetUpTestSuite() {
    StartMailTestGame();
    root_ = ScratchFolder("replies");
    const std::string forms = root_ + "/forms";
    ASSERT_EQ(mkdir(forms.c_str(), 0700), 0);
    WriteForms(forms);
    const std::string command = "python3 " TORVEL_SOURCE_DIR "/tests/mail_in/make_replies.py " +
                                forms + " " + root_ + "/cases";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Also removes the link, the pipe and the folder that one of the tests adds to its case;
  // remove_all deletes a link itself and not what it points to.
  static void TearDownTestSuite() { std::filesystem::remove_all(root_); }

  void SetUp() override { StartMailTestGame(); }

  static std::string Case(const std::string& name) { return root_ + "/cases/" + name; }

  static RepliesResult Read(const std::string& name) {
    return ReadReplies(Case(name), TestSecret());
  }

  static std::string root_;
};

std::string Replies::root_;

struct Taken {
  std::string folder;
  int player;
  // Country number to order. A country left out is expected to have the order 0.
  std::map<int, int32_t> orders;
  std::string sender;  // a part of it; empty for a text file
};

TEST_F(Replies, EveryHabitOfAMailProgramGivesTheFormItHolds) {
  const Taken cases[] = {
      {"qp", 3, {{1, 5}, {4, -499}}, "Cora <cora@example.org>"},
      {"base64", 3, {{1, -100}, {2, 0}, {4, -499}}, "cora@"},
      {"alternative", 3, {{1, 7}}, "cora@"},
      {"alternative_html", 3, {{1, 9}}, "cora@"},
      {"html_only", 3, {{1, -50}}, "cora@"},
      {"windows1252", 3, {{1, -5}}, "cora@"},
      {"latin1", 3, {{2, 12}}, "cora@"},
      {"no_charset", 3, {{1, -5}}, "cora@"},
      {"forwarded", 3, {{1, 3}}, "Cora <cora@example.org>"},
      {"quoted_twice", 3, {{1, 4}}, "cora@"},
      {"gmail_html", 3, {{1, 6}}, "cora@"},
      {"corrected_above", 3, {{1, 10}}, "cora@"},
      {"flowed", 3, {{1, 500}}, "cora@"},
      {"flowed_delsp", 3, {{1, 1000}}, "cora@"},
      {"signed", 3, {{1, 11}}, "cora@"},
      {"attachment", 3, {{1, 12}}, "cora@"},
      {"export_folder", 3, {{1, 15}}, "cora@"},
      {"utc", 3, {{1, 2}}, "cora@"},
      {"mtime", 3, {{1, 1}}, ""},
      // Bea's form, sent by Cora: the Kennung alone says whose it is.
      {"someone_elses", 2, {{1, 8}}, "cora@"},
  };
  for (const Taken& c : cases) {
    SCOPED_TRACE(c.folder);
    const RepliesResult result = Read(c.folder);
    // The players are indexed by their number, from 1. Each of these folders answers for one
    // player, so a form credited to anybody else shows up here as a reply too many.
    for (int p = 1; p <= 3; ++p) {
      const PlayerReply& reply = result.players[static_cast<std::size_t>(p)];
      if (p != c.player) {
        EXPECT_EQ(reply.kind, ReplyKind::kNoReply) << p;
        continue;
      }
      ASSERT_EQ(reply.kind, ReplyKind::kTaken)
          << (reply.problems.empty() ? "" : reply.problems[0].reason);
      // The whole array is compared, not just the listed countries. For "qp" it holds 5 for
      // country 1, -499 for country 4 and 0 everywhere else, so an order read into the wrong
      // country fails.
      std::array<int32_t, kMaxCountries + 1> orders{};
      for (const auto& [country, order] : c.orders)
        orders[static_cast<std::size_t>(country)] = order;
      EXPECT_EQ(reply.orders, orders);
      // An empty expected sender is found in every string, so for "mtime" this check says nothing.
      // The comparison after it is the one that demands an empty sender there, and a sender in all
      // other cases.
      EXPECT_NE(reply.form.source.facts.sender.find(c.sender), std::string::npos)
          << reply.form.source.facts.sender;
      EXPECT_EQ(reply.form.source.facts.sender.empty(), c.sender.empty());
    }
    EXPECT_EQ(Joined(result.notRead), "");
    EXPECT_TRUE(result.withoutForm.empty());
  }
}

TEST_F(Replies, AForwardedMessageCountsWithItsOwnSenderAndDate) {
  // The reply is copied because the result it comes from is a temporary that ends with this
  // statement. Its file is still the mail in the folder, although sender and date are those of the
  // message inside it.
  const PlayerReply cora = Read("forwarded").players[3];
  EXPECT_TRUE(cora.form.source.forwarded);
  EXPECT_EQ(cora.form.source.file, "weitergeleitet.eml");
  EXPECT_TRUE(cora.form.source.facts.hasDate);
}

// "+1.000" could be read as 1000 or as 1. The form is refused with a single problem, which quotes
// both the entry and the full line it stands in.
TEST_F(Replies, AThousandAsAGermanWritesItRefusesTheForm) {
  const PlayerReply cora = Read("thousand").players[3];
  ASSERT_EQ(cora.kind, ReplyKind::kRefused);
  ASSERT_EQ(cora.problems.size(), 1u);
  EXPECT_EQ(cora.problems[0].reason,
            "Land 1: \"+1.000\" ist keine Anzahl: bitte ohne Punkt, Komma und Leerzeichen "
            "schreiben, zum Beispiel +1000.");
  EXPECT_EQ(cora.problems[0].text, "Land 1, England (Pfund, Kurs 1.50, Bestand 100): +1.000");
}

// A blank form has its own kind, because taking it would give the player a turn with the order 0
// for every country. The returned form still counts as forwarded and carries the game master as
// its sender.
TEST_F(Replies, ABlankFormIsNeverATurnWithoutTrades) {
  const PlayerReply bounced = Read("bounce").players[3];
  EXPECT_EQ(bounced.kind, ReplyKind::kEmptyForm);
  EXPECT_TRUE(bounced.form.source.forwarded);
  EXPECT_NE(bounced.form.source.facts.sender.find("gm@example.org"), std::string::npos);
  EXPECT_EQ(Read("prose_above_blank").players[3].kind, ReplyKind::kEmptyForm);

  // A mail with no form in it leaves the player without a reply, but it is listed in withoutForm
  // with its subject.
  const RepliesResult away = Read("no_form");
  EXPECT_EQ(away.players[3].kind, ReplyKind::kNoReply);
  ASSERT_EQ(away.withoutForm.size(), 1u);
  EXPECT_EQ(away.withoutForm[0].facts.subject, "Abwesenheitsnotiz");
}

TEST_F(Replies, InAnMboxTheCorrectedSecondReplyCountsAndADeletedOneIsSkipped) {
  const RepliesResult result = Read("mbox");
  const PlayerReply& ahab = result.players[1];
  ASSERT_EQ(ahab.kind, ReplyKind::kTaken);
  EXPECT_EQ(ahab.orders[1], 1);
  EXPECT_EQ(ahab.form.source.place, 1);
  EXPECT_TRUE(ahab.others.empty());  // the game master's own copy of the blank form is no reply
  // Cora has two replies in the mailbox: the message at place 4 counts, with its order 4, and the
  // one at place 2 is kept in others.
  const PlayerReply& cora = result.players[3];
  ASSERT_EQ(cora.kind, ReplyKind::kTaken);
  EXPECT_EQ(cora.orders[1], 4);
  EXPECT_EQ(cora.form.source.place, 4);
  ASSERT_EQ(cora.others.size(), 1u);
  EXPECT_EQ(cora.others[0].source.place, 2);
  EXPECT_EQ(result.players[2].kind, ReplyKind::kNoReply);
  // The deleted message is counted here and also reported under the name of the mailbox file, so
  // skipping it does not go unnoticed.
  EXPECT_EQ(result.deleted, 1);
  EXPECT_EQ(Joined(result.notRead),
            "Posteingang: 1 Nachricht ist als gelöscht markiert und wurde übersprungen\n");
}

// Both players have two replies, and neither can be told to be the later one. Such a player is
// refused with unordered set; one reply stands in form and the other in others.
TEST_F(Replies, RepliesThatCannotBeOrderedAreNeitherTaken) {
  const RepliesResult result = Read("unordered");
  for (const int p : {2, 3}) {
    const PlayerReply& reply = result.players[static_cast<std::size_t>(p)];
    EXPECT_EQ(reply.kind, ReplyKind::kRefused) << p;
    EXPECT_TRUE(reply.unordered) << p;
    EXPECT_EQ(reply.others.size(), 1u) << p;
  }
}

// The earlier a.eml does not step in when the later b.eml is refused. It is only kept in others,
// and unordered stays false because the order of the two is known.
TEST_F(Replies, TheLaterReplyRefusedRefusesThePlayer) {
  const PlayerReply cora = Read("later_refused").players[3];
  EXPECT_EQ(cora.kind, ReplyKind::kRefused);
  EXPECT_FALSE(cora.unordered);
  EXPECT_EQ(cora.form.source.file, "b.eml");
  ASSERT_EQ(cora.others.size(), 1u);
  EXPECT_EQ(cora.others[0].source.file, "a.eml");
}

// The form of another turn still tells whose it is, so it refuses that player. A forged Kennung
// belongs to nobody: all three players stay without a reply, and the form is reported in notRead
// instead.
TEST_F(Replies, AFormOfAnotherTurnOrWithAForgedKennungIsNotTaken) {
  const PlayerReply old = Read("other_turn").players[3];
  ASSERT_EQ(old.kind, ReplyKind::kRefused);
  EXPECT_EQ(old.problems.at(0).reason,
            "Das ist das Formular des Zugs 1905-1, nicht das des Zugs 1905-2.");

  const RepliesResult forged = Read("forged");
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(forged.players[static_cast<std::size_t>(p)].kind, ReplyKind::kNoReply);
  }
  ASSERT_EQ(forged.notRead.size(), 1u);
  // rfind with position 0 tests whether the reason starts with this text. The rest of the Kennung
  // is left open.
  EXPECT_EQ(
      forged.notRead[0].reason.rfind("ein ausgefülltes Formular mit der Kennung \"1-1905-2-", 0),
      0u);
  EXPECT_NE(forged.notRead[0].reason.find("die zu keinem Spieler dieser Partie gehört"),
            std::string::npos);
}

TEST_F(Replies, TextFilesAndSavedOriginalsAreReadToo) {
  const RepliesResult result = Read("text_files");
  const std::pair<int, int32_t> taken[] = {{1, 14}, {2, 0}, {3, 13}};
  for (const auto& [p, order] : taken) {
    const PlayerReply& reply = result.players[static_cast<std::size_t>(p)];
    ASSERT_EQ(reply.kind, ReplyKind::kTaken) << p;
    EXPECT_EQ(reply.orders[1], order) << p;
  }
  // "show original" saved as .txt is a mail with its sender; the others are plain texts.
  EXPECT_EQ(result.players[1].form.source.facts.sender, "Ahab <ahab@example.org>");
  EXPECT_EQ(result.players[3].form.source.facts.sender, "");
}

TEST_F(Replies, WhatCannotBeReadIsNamedWithTheReasonAndNothingOfItIsTaken) {
  const std::string folder = Case("not_read");
  // The target is relative to the link's own folder, so the link leads to the karte.eml beside it.
  // These calls fail if the name exists already, which is why they rely on case folders made
  // afresh for the suite.
  ASSERT_EQ(symlink("karte.eml", (folder + "/link.eml").c_str()), 0);
  // Opening a pipe that has no writer normally blocks the reader, so this test would hang if the
  // pipe were opened like a file.
  ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((folder + "/Ordner").c_str(), 0700), 0);
  // The file begins like an mbox, and truncate then extends it to one byte above the limit without
  // writing the content, so its size alone must refuse it.
  const std::string big = folder + "/gross.mbox";
  WriteBytes(big, "From x\n");
  ASSERT_EQ(truncate(big.c_str(), kLargestReplyFile + 1), 0);

  const RepliesResult result = Read("not_read");
  // The entries come in byte order of their names, capitals before small letters. karte.eml stands
  // here for its attachment only: the form in the same mail is still taken.
  EXPECT_EQ(Joined(result.notRead),
            "Ordner: ist ein Ordner; gelesen werden nur Exportordner NAME.mbox/\n"
            "Zug.msg: eine Outlook-Nachricht (.msg), die sich nicht lesen lässt; bitte als .eml "
            "oder als Text speichern\n"
            "bild.png: weder eine Mail noch ein Text\n"
            "gross.mbox: ist größer als 32 MB und ist darum keine Antwort\n"
            "karte.eml: Anhang \"karte.png\" (image/png), der kein Text ist\n"
            "link.eml: ist eine Verknüpfung (Link) und wird weder gelesen noch verschoben\n"
            "outlook.eml: Anhang \"winmail.dat\" im Outlook-Format winmail.dat (TNEF), das sich "
            "nicht lesen lässt\n"
            "pipe: ist keine Datei, sondern ein Gerät, eine Pipe oder ein Socket\n"
            "smime.eml: verschlüsselter oder S/MIME-signierter Teil \"smime.p7m\", den torvel "
            "nicht entschlüsseln kann\n"
            "verschluesselt.eml: verschlüsselter Teil (PGP/MIME), den torvel nicht "
            "entschlüsseln kann\n");
  // The messages around them hold no form; the one with the picture holds Ahab's.
  std::string without;
  for (const ReplySource& source : result.withoutForm) without += source.file + " ";
  EXPECT_EQ(without, "outlook.eml smime.eml verschluesselt.eml ");
  EXPECT_EQ(result.players[1].kind, ReplyKind::kTaken);
  EXPECT_EQ(result.players[1].orders[1], 16);
  EXPECT_EQ(result.players[2].kind, ReplyKind::kNoReply);

  // What was read is known by its file, so that a file changed since can be told apart.
  std::map<std::string, std::string> readAs;
  for (const FolderEntry& entry : result.entries) readAs[entry.name] = entry.readAs;
  // The size is checked before the lookups, because operator[] adds a missing name with an empty
  // value. Without this check, an entry missing from the result would look like one that was not
  // read.
  EXPECT_EQ(readAs.size(), 10u);
  EXPECT_EQ(readAs["karte.eml"], "karte.eml");
  EXPECT_EQ(readAs["link.eml"], "");
  EXPECT_EQ(readAs["pipe"], "");
  EXPECT_EQ(readAs["gross.mbox"], "");
  for (const FolderEntry& entry : result.entries) {
    if (entry.name != "karte.eml") continue;
    struct stat st {};
    ASSERT_EQ(stat((folder + "/karte.eml").c_str(), &st), 0);
    EXPECT_EQ(entry.inode, st.st_ino);
    EXPECT_EQ(entry.size, st.st_size);
  }
}

TEST_F(Replies, AnExportFolderIsReadAsTheMboxInIt) {
  const RepliesResult result = Read("export_folder");
  EXPECT_EQ(result.players[3].form.source.file, "Antworten.mbox/mbox");
  // The folder is one entry under its own name; the file inside it appears only in readAs and in
  // the source of the reply.
  ASSERT_EQ(result.entries.size(), 1u);
  EXPECT_EQ(result.entries[0].name, "Antworten.mbox");
  EXPECT_EQ(result.entries[0].readAs, "Antworten.mbox/mbox");
}

// A missing folder is answered with false, like an empty one. The empty folder lies outside root_,
// so the test removes it itself.
TEST_F(Replies, AnEmptyOrMissingFolderHoldsNoReplies) {
  EXPECT_FALSE(HoldsReplies(root_ + "/nicht-da"));
  const std::string empty = ScratchFolder("empty");
  EXPECT_FALSE(HoldsReplies(empty));
  EXPECT_TRUE(HoldsReplies(Case("qp")));
  const RepliesResult result = ReadReplies(empty, TestSecret());
  EXPECT_TRUE(result.entries.empty());
  EXPECT_EQ(result.players[1].kind, ReplyKind::kNoReply);
  std::filesystem::remove(empty);
}

}  // namespace
