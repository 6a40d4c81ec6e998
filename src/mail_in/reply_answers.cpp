/*
 * Answers the order dialogue from the taken forms. UseReplyAnswers fills one Screen per player and
 * registers the object; Take then moves that player's screen from offered to giving to done as the
 * questions arrive. A screen that is done is not offered again until the next Start.
 */
#include "mail_in/reply_answers.h"

#include <array>

#include "journal/prepared_answers.h"
#include "mail_in/replies_text.h"
#include "state/cp437.h"

namespace {

class ReplyAnswers final : public PreparedAnswers {
 public:
  void Start(const RepliesResult& result, const std::string& folderName) {
    for (int p = 1; p <= kMaxPlayers; ++p) {
      const PlayerReply& reply = result.players[static_cast<std::size_t>(p)];
      Screen& screen = screens_[static_cast<std::size_t>(p)];
      // Clears what an earlier call left, so a player without a taken form is offered nothing.
      screen = Screen{};
      if (reply.kind != ReplyKind::kTaken) continue;
      screen.state = State::kOffered;
      screen.orders = reply.orders;
      screen.comment = ReplyComment(folderName, reply.form.source);
    }
  }

  bool Take(const Question& question, PreparedAnswer& answer) override {
    if (question.player < 1 || question.player > kMaxPlayers) return false;
    Screen& screen = screens_[static_cast<std::size_t>(question.player)];
    switch (question.kind) {
      case AnswerKind::kOrdersArrived:
        if (screen.state != State::kOffered) break;
        screen.state = State::kGiving;
        answer = {"j", screen.comment};
        return true;
      case AnswerKind::kOrder:
        // Orders are given only after this object itself answered "j". An order question before
        // that, or one with a country out of range, ends the offer.
        if (screen.state != State::kGiving || question.country < 1 ||
            question.country > kMaxCountries) {
          break;
        }
        answer = {OrderValue(screen.orders[static_cast<std::size_t>(question.country)]), {}};
        return true;
      default:
        break;
    }
    // Any other question of the player ends the offer: the screen is confirmed, or answered
    // with "n", or the journal answered its first question.
    screen.state = State::kDone;
    return false;
  }

 private:
  enum class State { kNone, kOffered, kGiving, kDone };
  struct Screen {
    State state = State::kNone;
    std::array<int32_t, kMaxCountries + 1> orders{};
    std::string comment;
  };
  std::array<Screen, kMaxPlayers + 1> screens_{};
};

// Lives as long as the program, because UsePreparedAnswers gets its address and the dialogue asks
// it later.
ReplyAnswers answers;

}  // namespace

std::string ReplyComment(const std::string& folderName, const ReplySource& source) {
  return "# Zug aus " + cp437::ToUtf8(folderName) + "/: " + ReplySourceText(source);
}

void UseReplyAnswers(const RepliesResult& result, const std::string& folderName) {
  answers.Start(result, folderName);
  UsePreparedAnswers(&answers);
}
