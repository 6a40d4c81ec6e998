// A source of prepared answers, as order forms read from the players' mails will be, answers a
// player's screen through the journal: the orders stand in the fields as if typed, under the
// editor's own rules, the game master confirms at the keyboard, and the journal records them as
// typed ones after the comment line that names where they came from. With "n" the screen is
// typed again at the keyboard and nothing of the form stays in the journal.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_run.h"
#include "journal/journal_start.h"
#include "journal/prepared_answers.h"
#include "orders/order_dialogue.h"
#include "orders/order_test_game.h"
#include "state/run_end.h"
#include "support/console_fixture.h"
#include "support/run_torvel.h"

namespace {

// The answers of a form for player 1: whether orders arrived, and an order per country; each
// given once, as a source of prepared answers must.
class Form final : public PreparedAnswers {
 public:
  explicit Form(std::map<int, std::string> orders) : orders_(std::move(orders)) {}

  bool Take(const Question& question, PreparedAnswer& answer) override {
    ++asked_[question.kind];
    if (question.player != 1) return false;
    if (question.kind == AnswerKind::kOrdersArrived && !arrivedGiven_) {
      arrivedGiven_ = true;
      answer = {"j", "# aus T.EIN/anna.txt"};
      return true;
    }
    if (question.kind != AnswerKind::kOrder) return false;
    const auto order = orders_.find(question.country);
    if (order == orders_.end()) return false;
    answer = {order->second, {}};
    orders_.erase(order);
    return true;
  }

  int Asked(AnswerKind kind) { return asked_[kind]; }

 private:
  std::map<int, std::string> orders_;
  bool arrivedGiven_ = false;
  std::map<AnswerKind, int> asked_;
};

class PreparedOrders : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    dir_ = MakeScratchDir("prepared");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    UsePreparedAnswers(nullptr);
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }

  // Player 1's dialogue with the form and the keys; the answer lines the journal recorded.
  std::vector<std::string> Run(Form& form, const std::string& keys) {
    StartTestConsole(keys);
    SetUpGame({{"Nord", "Krone", 3, 100, 1.0L, 20}, {"Sued", "Lira", 2, 100, 1.0L, 0}}, 100000);
    PlayerAt(1).pseudonym = "Anna";
    game.currentSeason = 1;
    game.currentYear = 1905;
    SeasonNameAt(1) = "Herbst";
    InitializeJournal();
    StartJournal("T", "1 Bytes, Prüfwert 0");
    BeginJournal();
    UsePreparedAnswers(&form);
    try {
      RunPlayerOrderDialogue(1);
    } catch (const RunEnd& end) {
      ADD_FAILURE() << "the dialogue did not end: " << end.message;
    }
    WriteJournalAtStop();
    const std::string text = ReadWholeFile("T.PRO");
    std::vector<std::string> lines;
    for (std::size_t at = text.find("Spieldatei:"); at != std::string::npos;) {
      const std::size_t start = text.find("\r\n", at) + 2;
      at = text.find("\r\n", start);
      if (at != std::string::npos) lines.push_back(text.substr(start, at - start));
    }
    return lines;
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path dir_;
};

TEST_F(PreparedOrders, AFormAnswersTheScreenAndTheGameMasterConfirms) {
  Form form({{1, "-5"}, {2, "+30"}});
  const std::vector<std::string> journal = Run(form, "j");
  EXPECT_EQ(TrimmedLine(11),
            " Nord                  [Krone]             3   1.00    1.00  (    20): -5");
  EXPECT_EQ(TrimmedLine(12),
            " Sued                  [Lira]              2   1.00    1.00  (     0): +30");
  EXPECT_EQ(PlayerAt(1).holdings[1], 15);
  EXPECT_EQ(PlayerAt(1).holdings[2], 30);
  EXPECT_EQ(form.Asked(AnswerKind::kConfirmed), 1);  // and left to the keyboard
  const std::vector<std::string> expected = {
      "# aus T.EIN/anna.txt",
      "Spieler 1 (Anna): Zug liegt vor: j",
      "Spieler 1 (Anna), Land 1 (Nord): -5",
      "Spieler 1 (Anna), Land 2 (Sued): +30",
      "Spieler 1 (Anna): Alles okay: j",
  };
  EXPECT_EQ(journal, expected);
}

TEST_F(PreparedOrders, WithNTheScreenIsTypedAgainAndTheFormLeavesNoTrace) {
  Form form({{1, "-5"}, {2, "+30"}});
  const std::vector<std::string> journal = Run(form, "nj-2\r7\rj");
  EXPECT_EQ(TrimmedLine(11),
            " Nord                  [Krone]             3   1.00    1.00  (    20): -2");
  EXPECT_EQ(TrimmedLine(12),
            " Sued                  [Lira]              2   1.00    1.00  (     0): +7");
  EXPECT_EQ(form.Asked(AnswerKind::kOrdersArrived), 2);
  const std::vector<std::string> expected = {
      "Spieler 1 (Anna): Zug liegt vor: j",
      "Spieler 1 (Anna), Land 1 (Nord): -2",
      "Spieler 1 (Anna), Land 2 (Sued): +7",
      "Spieler 1 (Anna): Alles okay: j",
  };
  EXPECT_EQ(journal, expected);
}

// A sale beyond the holding loses the digit that the editor drops, as a typed one does; a value
// that leaves its field unfinished is finished at the keyboard.
TEST_F(PreparedOrders, TheEditorTakesAPreparedOrderAsItTakesTypedKeys) {
  Form form({{1, "-50"}, {2, "+"}});
  const std::vector<std::string> journal = Run(form, "4\rj");
  EXPECT_EQ(PlayerAt(1).orders[1], -5);
  EXPECT_EQ(PlayerAt(1).orders[2], 4);
  ASSERT_EQ(journal.size(), 5u);
  EXPECT_EQ(journal[2], "Spieler 1 (Anna), Land 1 (Nord): -5");
  EXPECT_EQ(journal[3], "Spieler 1 (Anna), Land 2 (Sued): +4");
}

}  // namespace
