// The choice per player among the forms of all messages: the later of two by one rule that
// orders them all, none when there is no such rule, the later refused means refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_test_game.h"
#include "mail_in/replies.h"

namespace {

struct Sent {
  Sent(std::string file_, int place_, int64_t date_, int64_t fileTime_, int player_ = 3,
       int32_t order_ = 1, bool refused_ = false, std::string id_ = {})
      : file(std::move(file_)),
        place(place_),
        date(date_),
        fileTime(fileTime_),
        player(player_),
        order(order_),
        refused(refused_),
        id(std::move(id_)) {}
  std::string file;
  int place;     // in an mbox when above 0
  int64_t date;  // no Date when negative
  int64_t fileTime;
  int player;     // nobody's form when 0
  int32_t order;  // for England; an empty form when 0
  bool refused;
  std::string id;
};

ReplyFile FileOf(const std::vector<Sent>& messages) {
  ReplyFile file;
  for (const Sent& sent : messages) {
    ReplyMessage message;
    message.source.file = sent.file;
    message.source.place = sent.place;
    message.source.inMbox = sent.place > 0;
    message.source.facts.hasDate = sent.date >= 0;
    message.source.facts.date = sent.date;
    message.source.facts.messageId = sent.id;
    message.source.fileTime = sent.fileTime;
    FoundForm form;
    form.firstLine = 1;
    form.owner = {sent.player > 0 ? KennungOwner::Kind::kThisTurn : KennungOwner::Kind::kNobody,
                  sent.player, 1905, 2};
    form.filled = sent.order != 0;
    form.orders[1] = sent.order;
    if (sent.refused) form.problems.push_back({1, "x", "abgelehnt"});
    // A deeper form of another player before it: the thread's history, never counted.
    FoundForm history = form;
    history.quoteDepth = 2;
    history.owner.player = 1;
    message.forms = {history, form};
    message.counting = 1;
    file.messages.push_back(message);
  }
  return file;
}

PlayerReply Chosen(const std::vector<std::vector<Sent>>& files, int player = 3) {
  StartFormTestGame();
  std::vector<ReplyFile> read;
  for (const std::vector<Sent>& file : files) read.push_back(FileOf(file));
  RepliesResult result;
  ChooseReplies(read, result);
  EXPECT_EQ(result.players[1].kind, ReplyKind::kNoReply);
  return result.players[static_cast<std::size_t>(player)];
}

TEST(ChooseReplies, TheLaterOfTwoByDateByFileTimeOrByPlaceInOneMbox) {
  const std::vector<std::vector<std::vector<Sent>>> cases = {
      {{{"a", 0, 200, 1, 3, 2}}, {{"b", 0, 100, 9, 3, 1}}},
      {{{"a", 0, -1, 200, 3, 2}}, {{"b", 0, -1, 100, 3, 1}}},
      {{{"box", 1, -1, 5, 3, 1}, {"box", 2, -1, 5, 3, 2}}},
      // An mbox's message without a Date beside a file: the files' modification times.
      {{{"box", 1, -1, 100, 3, 1}}, {{"b", 0, -1, 200, 3, 2}}},
  };
  for (const auto& files : cases) {
    const PlayerReply reply = Chosen(files);
    ASSERT_EQ(reply.kind, ReplyKind::kTaken);
    EXPECT_EQ(reply.orders[1], 2);
    ASSERT_EQ(reply.others.size(), 1u);
    EXPECT_EQ(reply.others[0].source.facts.messageId, "");
  }
}

TEST(ChooseReplies, NoneWhenTheyCannotAllBeOrderedByOneRule) {
  const std::vector<std::vector<std::vector<Sent>>> cases = {
      {{{"a", 0, 100, 1}}, {{"b", 0, -1, 2, 3, 2}}},
      {{{"a", 0, 100, 1}}, {{"b", 0, 100, 2, 3, 2}}},
      {{{"a", 0, -1, 7}}, {{"b", 0, -1, 7, 3, 2}}},
      // Two messages of one file that is not an mbox (a forwarded one in a reply), no Dates.
      {{{"a", 0, -1, 7}, {"a", 0, -1, 7, 3, 2}}},
      {{{"a", 0, 100, 1}}, {{"b", 0, 200, 2, 3, 2}}, {{"c", 0, 200, 3, 3, 3}}},
  };
  for (const auto& files : cases) {
    const PlayerReply reply = Chosen(files);
    EXPECT_EQ(reply.kind, ReplyKind::kRefused);
    EXPECT_TRUE(reply.unordered);
    EXPECT_EQ(reply.others.size() + 1, files.size() == 1 ? 2u : files.size());
    EXPECT_EQ(reply.orders[1], 0);
  }
}

TEST(ChooseReplies, TheLaterRefusedRefusesTheEarlierRefusedDoesNot) {
  PlayerReply reply = Chosen({{{"a", 0, 100, 0, 3, 1}}, {{"b", 0, 200, 0, 3, 2, true}}});
  EXPECT_EQ(reply.kind, ReplyKind::kRefused);
  EXPECT_FALSE(reply.unordered);
  EXPECT_EQ(reply.form.source.file, "b");
  EXPECT_EQ(reply.problems.size(), 1u);
  reply = Chosen({{{"a", 0, 100, 0, 3, 1, true}}, {{"b", 0, 200, 0, 3, 2}}});
  EXPECT_EQ(reply.kind, ReplyKind::kTaken);
  EXPECT_EQ(reply.orders[1], 2);
}

TEST(ChooseReplies, OneMessageSavedTwiceIsOneReply) {
  PlayerReply reply = Chosen(
      {{{"a", 0, 100, 0, 3, 1, false, "<m@x>"}}, {{"a-kopie", 0, 100, 0, 3, 1, false, "<m@x>"}}});
  EXPECT_EQ(reply.kind, ReplyKind::kTaken);
  EXPECT_TRUE(reply.others.empty());
  // The same Message-ID with another form is no copy.
  reply =
      Chosen({{{"a", 0, 100, 0, 3, 1, false, "<m@x>"}}, {{"b", 0, 100, 0, 3, 2, false, "<m@x>"}}});
  EXPECT_TRUE(reply.unordered);
}

TEST(ChooseReplies, AnEmptyFormIsListedOnlyWithoutAFilledOne) {
  PlayerReply reply = Chosen({{{"a", 0, 100, 0, 3, 0}}, {{"b", 0, 50, 0, 3, 0}}});
  EXPECT_EQ(reply.kind, ReplyKind::kEmptyForm);
  EXPECT_EQ(reply.form.source.file, "a");
  reply = Chosen({{{"a", 0, 300, 0, 3, 0}}, {{"b", 0, 50, 0, 3, 5}}});
  EXPECT_EQ(reply.kind, ReplyKind::kTaken);
  EXPECT_EQ(reply.orders[1], 5);
  EXPECT_TRUE(reply.others.empty());
}

TEST(ChooseReplies, AFormOfNobodyIsNamedAndCountsForNoOne) {
  StartFormTestGame();
  RepliesResult result;
  ChooseReplies({FileOf({{"a", 0, 100, 0, 0, 5}})}, result);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(result.players[static_cast<std::size_t>(p)].kind, ReplyKind::kNoReply);
  }
  ASSERT_EQ(result.notRead.size(), 1u);
  EXPECT_EQ(result.notRead[0].reason,
            "ein ausgefülltes Formular ohne Kennung: es gehört keinem Spieler");
}

}  // namespace
