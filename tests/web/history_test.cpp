// The history of the web folder: its lines, the file verlauf.txt, and a turn put into it.

#include "web/history.h"

#include <gtest/gtest.h>

#include "state/game_state.h"
#include "web_fixtures.h"

namespace {

// Checks how turn records become text and come back, first against a line worked out by hand, so
// that writer and reader cannot agree on a shared mistake. SmallTurn is the record that the tests
// of lines, files and insertion start from, changing a field or two for each case. They go from
// one line to the whole file with its header and line ends, then to a turn put into a list of
// records and straight into the text. The last test takes a record from the global game state,
// which has to be set up first; the others build their records themselves.
TurnRecord SmallTurn() {
  TurnRecord turn;
  turn.year = 1905;
  turn.season = 2;
  turn.seasonName = "Herbst";
  // The hex escape ends at the r, which is no hex digit; a letter from a to f there would be taken
  // into it.
  turn.gameName = "B\x94rse";  // "Börse" in code page 437
  turn.variantName = "Klassisch";
  // A tab inside a text has to be escaped, or it would end the field early.
  turn.gameMasterName = "Hugo\t\x01";
  turn.countries = {{"Frankreich", "Franc", 6, 118}, {"Italien", "Lira", 0, 0}};
  // Each player has two different places, so places swapped in the line would not match
  // kSmallLine.
  turn.players = {{"Ahab", 175600, 8929, 1, 2}, {"C\\ora", 89600, 9556, 2, 1}};
  return turn;
}

// Worked out from the format: tabs after every field, the umlaut, the tab, the control byte
// and the backslash as \x escapes.
const std::string kSmallLine =
    "1905\t2\tHerbst\t0\tB\\x94rse\tKlassisch\tHugo\\x09\\x01\t"
    "2\tFrankreich\tFranc\t6\t118\tItalien\tLira\t0\t0\t"
    "2\tAhab\t175600\t8929\t1\t2\tC\\x5Cora\t89600\t9556\t2\t1\t";

TEST(HistoryLine, IsWrittenAsTheFormatSays) {
  EXPECT_EQ(HistoryLine(SmallTurn()), kSmallLine);
  TurnRecord read;
  ASSERT_TRUE(ParseHistoryLine(kSmallLine, read));
  EXPECT_EQ(read, SmallTurn());
  // A line cut at LF from a file with CR LF still carries its CR, so one at the end is accepted.
  ASSERT_TRUE(ParseHistoryLine(kSmallLine + "\r", read));
  EXPECT_EQ(read, SmallTurn());
}

TEST(HistoryLine, KeepsEveryByteOfEveryText) {
  TurnRecord turn = SmallTurn();
  std::string all[4];
  // A text holds at most 255 bytes, so the 256 values are spread over four texts of 64: byte 148
  // goes to all[2], and the zero byte to all[0].
  for (int b = 0; b < 256; ++b) all[b / 64] += static_cast<char>(b);
  turn.gameName = all[0];
  turn.players[0].pseudonym = all[1];
  turn.countries[1].currency = all[2];
  turn.gameMasterName = all[3];
  // The longest text allowed. Each tab is written as the four characters \x09, 1020 in all, so the
  // limit counts the bytes of the text and not those of the line.
  turn.seasonName = std::string(255, '\t');
  const std::string line = HistoryLine(turn);
  for (const char ch : line) {
    EXPECT_TRUE(ch == '\t' || (ch >= 32 && ch <= 126)) << static_cast<int>(ch);
  }
  TurnRecord read;
  ASSERT_TRUE(ParseHistoryLine(line, read));
  EXPECT_EQ(read, turn);
}

TEST(HistoryLine, RefusesEveryLineThatItWouldNotWrite) {
  // Starts with a tab and the country count, so tail.substr(2) drops just these two and another
  // count can be put in their place.
  const std::string tail =
      "\t2\tFrankreich\tFranc\t6\t118\tItalien\tLira\t0\t0\t"
      "2\tAhab\t175600\t8929\t1\t2\tC\\x5Cora\t89600\t9556\t2\t1\t";
  const std::string head = "1905\t2\tHerbst\t0\tB\\x94rse\tKlassisch\tHugo\\x09\\x01";
  TurnRecord good;
  // The unchanged halves must parse, or the bad lines below could be refused for a slip in the
  // halves.
  ASSERT_TRUE(ParseHistoryLine(head + tail, good));
  // A record has exactly one valid spelling. \x6F would decode to a plain "o", but the writer
  // leaves printable letters alone, so the reader refuses it, as it does a leading zero or a plus
  // sign.
  const std::vector<std::string> bad = {
      "",
      kSmallLine.substr(0, kSmallLine.size() - 1),                        // the last tab missing
      kSmallLine + "x\t",                                                 // a field too many
      "1905\t2\tHerbst\t0\tB\\x94rse\tKlassisch\tHugo\\x9\\x01" + tail,   // one hex digit
      "1905\t2\tHerbst\t0\tB\\x94rse\tKlassisch\tHugo\\x09\\x0" + tail,   // cut escape
      "1905\t2\tHerbst\t0\tB\\x94rse\tKlassisch\tHugo\\x09\\X01" + tail,  // not \x
      "1905\t2\tHerbst\t0\tb\\x94rse\tKlassisch\tHug\\x6F" + tail,        // "o" escaped
      "1905\t2\tHerbst\t0\tB\\xe1\tKlassisch\tHugo" + tail,               // lower case hex
      "1905\t2\tHerbst\t0\tB\\rse\tKlassisch\tHugo" + tail,               // unknown escape
      "1905\t2\tHerbst\t0\tB\x94rse\tKlassisch\tHugo" + tail,             // a raw umlaut
      "1905\t2\tHerbst\t0\tB\rse\tKlassisch\tHugo" + tail,                // a raw CR
      "01905\t2\tHerbst\t0\tB\tK\tH" + tail,                              // leading zero
      "+1905\t2\tHerbst\t0\tB\tK\tH" + tail,                              // plus sign
      "1905\t6\tHerbst\t0\tB\tK\tH" + tail,                               // season 6
      "1905\t0\tHerbst\t0\tB\tK\tH" + tail,                               // season 0
      "1905\t2\tHerbst\t2\tB\tK\tH" + tail,                               // game over 2
      "99999\t2\tHerbst\t0\tB\tK\tH" + tail,                              // beyond 16 bits
      head + "\t3" + tail.substr(2),                                      // three countries
      head + "\t21" + tail.substr(2),                                     // beyond 20
      "1905\t2\tHerbst\t0\t" + std::string(256, 'x') + "\tK\tH" + tail,   // text too long
      head +
          "\t2\tFrankreich\tFranc\t6\t118\tItalien\tLira\t0\t0\t"
          "2\tAhab\t175600\t8929\t3\t2\tC\\x5Cora\t89600\t9556\t2\t1\t",  // place 3 of 2
      head +
          "\t2\tFrankreich\tFranc\t6\t118\tItalien\tLira\t0\t0\t"
          "2\tAhab\t175600\t8929\t0\t2\tC\\x5Cora\t89600\t9556\t2\t1\t",  // place 0
      head +
          "\t2\tFrankreich\tFranc\t6\t1.18\tItalien\tLira\t0\t0\t"
          "2\tAhab\t175600\t8929\t1\t2\tC\\x5Cora\t89600\t9556\t2\t1\t",  // not an integer
      head +
          "\t2\tFrankreich\tFranc\t6\t2147483648\tItalien\tLira\t0\t0\t"
          "2\tAhab\t175600\t8929\t1\t2\tC\\x5Cora\t89600\t9556\t2\t1\t",  // beyond 32 bits
  };
  for (const std::string& line : bad) {
    TurnRecord read;
    EXPECT_FALSE(ParseHistoryLine(line, read)) << line;
  }
}

TEST(HistoryFile, ReadsBackWhatItWrites) {
  TurnRecord later = SmallTurn();
  later.year = 1906;
  // The season is lower than the first turn's, yet 1906-1 comes after 1905-2, because the year
  // counts first.
  later.season = 1;
  later.gameOver = true;
  const std::vector<TurnRecord> history = {SmallTurn(), later};
  const std::string text = HistoryText(history);
  EXPECT_EQ(text, "torvel-Verlauf 1\r\n" + kSmallLine + "\r\n" + HistoryLine(later) + "\r\n");
  std::vector<TurnRecord> read;
  // Starts at -1, so the 0 expected below must have been set by the parse.
  int badLine = -1;
  ASSERT_TRUE(ParseHistory(text, read, badLine));
  EXPECT_EQ(read, history);
  EXPECT_EQ(badLine, 0);
  // An editor may have saved it with LF alone.
  ASSERT_TRUE(ParseHistory("torvel-Verlauf 1\n" + kSmallLine + "\n", read, badLine));
  // The list still held two turns from the parse before; the result replaces them and is not added
  // to them.
  EXPECT_EQ(read, std::vector<TurnRecord>{SmallTurn()});
  ASSERT_TRUE(ParseHistory("torvel-Verlauf 1\r\n", read, badLine));
  EXPECT_TRUE(read.empty());
}

TEST(HistoryFile, NamesTheFirstLineThatIsNotAsItShouldBe) {
  TurnRecord later = SmallTurn();
  later.year = 1906;
  const std::string good = kSmallLine + "\r\n";
  const struct {
    std::string text;
    int badLine;
  } cases[] = {
      {"", 1},
      {"torvel-Verlauf 2\r\n" + good, 1},
      {"torvel-Verlauf 1\r\n" + good + "kaputt\r\n", 3},
      {"torvel-Verlauf 1\r\n" + good + HistoryLine(later), 3},           // cut before its line end
      {"torvel-Verlauf 1\r\n" + HistoryLine(later) + "\r\n" + good, 3},  // out of order
      {"torvel-Verlauf 1\r\n" + good + good, 3},                         // the same turn twice
      {"torvel-Verlauf 1\r\n" + kSmallLine + "\r\r\n", 2},  // a line end inside the line
  };
  for (const auto& c : cases) {
    std::vector<TurnRecord> read;
    int badLine = 0;
    EXPECT_FALSE(ParseHistory(c.text, read, badLine)) << c.text;
    EXPECT_EQ(badLine, c.badLine) << c.text;
  }
}

TEST(PutTurn, KeepsTheOrderOfTheGameAndReplacesARedoneTurn) {
  std::vector<TurnRecord> history;
  TurnRecord spring = SmallTurn();
  spring.season = 1;
  TurnRecord autumn = SmallTurn();
  TurnRecord next = SmallTurn();
  next.year = 1906;
  next.season = 1;
  PutTurn(history, autumn);
  PutTurn(history, next);
  // Put in last but belongs first: 1905-1, 1905-2, 1906-1.
  PutTurn(history, spring);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0], spring);
  EXPECT_EQ(history[1], autumn);
  EXPECT_EQ(history[2], next);
  // Same year and season with another amount of money: the turn is found by its key alone, and the
  // list stays at three.
  TurnRecord redone = autumn;
  redone.players[0].money = 1;
  PutTurn(history, redone);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[1], redone);
}

TEST(HistoryTextWithTurn, WritesOnlyTheTurnsLineWhereverItGoes) {
  std::vector<TurnRecord> turns;
  for (int k = 0; k < 4; ++k) {
    TurnRecord turn = SmallTurn();
    turn.year = static_cast<int16_t>(1901 + k);
    turns.push_back(turn);
  }
  // Holds 1902 and 1904, which leaves room to insert before the first turn and between the two.
  const std::vector<TurnRecord> history = {turns[1], turns[3]};
  TurnRecord redo = turns[3];
  redo.players[1].sp = 1;
  const struct {
    TurnRecord turn;
    std::vector<TurnRecord> after;
  } cases[] = {
      {turns[0], {turns[0], turns[1], turns[3]}},  // before every other turn
      {turns[2], {turns[1], turns[2], turns[3]}},  // between two
      {turns[3], {turns[1], turns[3]}},            // the last turn again, the same
      {redo, {turns[1], redo}},                    // the last turn redone
  };
  // Changing the text directly must give the same bytes as writing the whole list anew.
  for (const auto& c : cases) {
    EXPECT_EQ(HistoryTextWithTurn(HistoryText(history), c.turn), HistoryText(c.after));
  }
  // With no text yet, the header is written along with the turn.
  EXPECT_EQ(HistoryTextWithTurn("", turns[2]), HistoryText({turns[2]}));
  EXPECT_EQ(HistoryTextWithTurn(HistoryText({}), turns[2]), HistoryText({turns[2]}));
  // A file that an editor saved with LF alone keeps its lines as they are.
  const std::string lf = "torvel-Verlauf 1\n" + HistoryLine(turns[1]) + "\n";
  // Just the new line gets CR LF; the old ones keep their LF, so line ends may be mixed.
  EXPECT_EQ(HistoryTextWithTurn(lf, turns[3]), lf + HistoryLine(turns[3]) + "\r\n");
  EXPECT_EQ(HistoryTextWithTurn(lf, turns[0]),
            "torvel-Verlauf 1\n" + HistoryLine(turns[0]) + "\r\n" + HistoryLine(turns[1]) + "\n");
}

TEST(TurnRecordOfGame, HoldsWhatTheReportsShow) {
  SetUpSyntheticTurn(1);
  const TurnRecord turn = TurnRecordOfGame();
  EXPECT_EQ(TurnKeyOf(turn), "1901-2");
  EXPECT_EQ(TurnNameOf(turn), "Herbst 1901");
  EXPECT_EQ(turn.gameName, game.gameName);
  ASSERT_EQ(turn.countries.size(), 4u);
  // Westmark lost its centres in this turn: the reports show no rate for it any more.
  ASSERT_NE(CountryAt(3).rate, 0);
  // CountryAt counts from 1 and the record's list from 0, so country 3 is index 2. The game state
  // still holds a rate for it, so the 0 comes from making the record.
  EXPECT_EQ(turn.countries[2].rate, 0);
  EXPECT_EQ(turn.countries[2].centres, 0);
  EXPECT_EQ(turn.countries[0].rate, CountryAt(1).rate);
  ASSERT_EQ(turn.players.size(), 5u);
  for (int k = 1; k <= 5; ++k) {
    const auto place = static_cast<std::size_t>(k);
    // The order tables give the player number at each place, both counted from 1, while the record
    // lists players by number from index 0. If moneyOrder[1] is 4, players[3] must have money
    // place 1.
    const PlayerPoint& byMoney = turn.players[static_cast<std::size_t>(game.moneyOrder[place] - 1)];
    const PlayerPoint& bySp = turn.players[static_cast<std::size_t>(game.spOrder[place] - 1)];
    EXPECT_EQ(byMoney.moneyPlace, k);
    EXPECT_EQ(bySp.spPlace, k);
    EXPECT_EQ(byMoney.money, PlayerAt(game.moneyOrder[place]).moneyAfter);
    EXPECT_EQ(bySp.sp, PlayerAt(game.spOrder[place]).spAfter);
  }
  // The sign counts towards the four characters of the year, so -5 becomes -005.
  EXPECT_EQ(TurnKeyOf(-5, 1), "-005-1");
}

}  // namespace
