// index.html: well-formed, plain ASCII, every text of the game escaped, every turn linked, the
// charts and their tables there. The browser test (web_browser_test.py) opens the same page.

#include "web/index_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "reports/html_text.h"
#include "reports/xhtml_check.h"
#include "state/cp437.h"
#include "web/web_folder.h"
#include "web_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Each set-up overwrites the one global game state, so the record and the page of a turn are taken
// before the next turn is built.
std::vector<TurnWithPage> SyntheticGame() {
  std::vector<TurnWithPage> turns;
  for (int k = 0; k < kSyntheticTurns; ++k) {
    SetUpSyntheticTurn(k);
    turns.push_back({TurnRecordOfGame(), PageOfTurn()});
  }
  return turns;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after the last match, so overlapping occurrences count as
  // well: "aa" is found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The browser test (web_browser_test.py) runs this test with TORVEL_WEB_DIR set and opens the
// folder written there in Chromium.
TEST(IndexPage, IsWellFormedPlainAsciiAndEscapesEveryTextOfTheGame) {
  const std::vector<TurnWithPage> turns = SyntheticGame();
  std::vector<TurnRecord> history;
  for (const TurnWithPage& turn : turns) history.push_back(turn.record);
  const std::vector<WebFile> folder = WholeWebFolder(turns);
  if (const char* into = std::getenv("TORVEL_WEB_DIR")) {
    for (const WebFile& file : folder) {
      const fs::path path = fs::path(into) / file.path;
      fs::create_directories(path.parent_path());
      WriteBytes(path, file.bytes);
      // WriteBytes returns no status, so a failed write shows only when the bytes are read back.
      ASSERT_EQ(ReadBytes(path), file.bytes) << path;
    }
  }
  // The checks below take the last file as the page, so a different order has to stop the test
  // here.
  ASSERT_EQ(folder.back().path, "index.html");
  const std::string page = folder.back().bytes;
  EXPECT_EQ(page, IndexPage(history));
  if (XmllintPresent()) {
    EXPECT_EQ(XhtmlErrors(page, false), "");
  }
  for (const char ch : page) {
    // Plain char may be signed; through unsigned char the message names a byte such as 0xFC as
    // 252, not -4.
    const auto byte = static_cast<unsigned char>(ch);
    ASSERT_TRUE((byte >= 32 && byte < 127) || ch == '\r' || ch == '\n') << static_cast<int>(byte);
  }
  // Each "\r\n" holds exactly one "\n", so equal counts mean that no line feed stands without its
  // carriage return.
  EXPECT_EQ(Count(page, "\r\n"), Count(page, "\n"));
  const TurnRecord& last = history.back();
  // The brackets around the name require it to be the whole text between two tags, not a piece of
  // a longer one.
  for (const PlayerPoint& player : last.players) {
    EXPECT_NE(page.find(">" + HtmlText(player.pseudonym) + "<"), std::string::npos)
        << player.pseudonym;
  }
  EXPECT_EQ(page.find("A\"<B>"), std::string::npos);
  // The second player's name ends in byte 1, which XML does not allow even when escaped; the page
  // shows it as the CP437 glyph for that byte.
  EXPECT_NE(page.find("A&quot;&lt;B&gt;&#9786;"), std::string::npos);
  EXPECT_NE(page.find("<title>B&#246;rse &amp; &lt;Co&gt; &quot;1&quot;: Verlauf der Partie"),
            std::string::npos);
  // The tab in the country's name is treated the same way: byte 9 becomes its CP437 glyph,
  // reference 9675.
  EXPECT_NE(page.find("Nord&#9675;land (Krone)"), std::string::npos);
  EXPECT_NE(page.find("Mark\\x41"), std::string::npos);
}

TEST(IndexPage, LinksEveryTurnAndDrawsEveryCountryAndPlayer) {
  std::vector<TurnRecord> history;
  for (const TurnWithPage& turn : SyntheticGame()) history.push_back(turn.record);
  const std::string page = IndexPage(history);
  // Together with the loop below this rules out extra links: the total equals the number of turns,
  // and each turn's own link occurs once.
  EXPECT_EQ(Count(page, "<a href="), history.size());
  for (const TurnRecord& turn : history) {
    EXPECT_EQ(Count(page, "<a href=\"" + TurnPagePath(turn) + "\">" + HtmlText(TurnNameOf(turn)) +
                              "</a>"),
              1u);
  }
  EXPECT_EQ(Count(page, "<svg "), 5u);
  // Four countries in the chart of the rates, five players in each of the four others.
  EXPECT_EQ(Count(page, "<g class=\"reihe\""), 4u + 4 * 5);
  EXPECT_EQ(Count(page, "<table class=\"Verlauf\""), 6u);
  // This caption depends on the last synthetic turn, which sets gameOver.
  EXPECT_NE(page.find("<caption>Endg&#252;ltige SP-Tabelle:</caption>"), std::string::npos);
  EXPECT_NE(page.find("href=\"boerse.css\""), std::string::npos);
  // The closing ".gif" keeps the names apart, so "buy" does not also count buy1000.gif.
  for (const char* image : {"blank", "buy", "buy1000", "sell", "sell500"}) {
    EXPECT_EQ(Count(page, "<img src=\"" + std::string(image) + ".gif\""), 1u) << image;
  }
  for (const char* term : {"<dt>NMR</dt>", "<dt>RED</dt>", "<dt>Hervorgehobene Zelle</dt>"}) {
    EXPECT_EQ(Count(page, term), 1u) << term;
  }
  // Nothing that would make the page depend on when it was made.
  EXPECT_EQ(IndexPage(history), page);
}

TEST(IndexPage, OfAGameWithoutTurnsIsWellFormedToo) {
  const std::string page = IndexPage({});
  if (XmllintPresent()) {
    EXPECT_EQ(XhtmlErrors(page, false), "");
  }
  EXPECT_NE(page.find("Noch ist kein Zug ausgewertet."), std::string::npos);
}

}  // namespace
