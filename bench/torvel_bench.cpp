// In-process benchmarks of the parts of a run that work on a full game (20 players, 20
// countries): valuation and ranking, the market update, reading and writing the game file, and
// the three reports.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_game.h"
#include "console/console.h"
#include "console/test_terminal.h"
#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "market/housekeeping.h"
#include "market/market_update.h"
#include "market/valuation.h"
#include "reports/html_report.h"
#include "reports/tab_report.h"
#include "reports/text_report.h"
#include "state/game_state.h"

namespace {

// The state as the reports see it: orders settled into the rankings after the turn.
void SetUpAfterTurn() {
  UseTestTerminal({});
  InitializeConsole();
  SetUpBenchGame();
  ComputeCostPerSP();
  RankByMoney(false);
  RankBySp(false);
  SetBenchOrders();
  ComputeLargestHoldings();
  UpdateMarket();
  RankByMoney(true);
  RankBySp(true);
}

void BM_ValuationAndRanking(benchmark::State& state) {
  SetUpAfterTurn();
  for (auto _ : state) {
    ComputeCostPerSP();
    RankByMoney(false);
    RankBySp(false);
    RankByMoney(true);
    RankBySp(true);
    benchmark::DoNotOptimize(game.spOrder);
  }
}
BENCHMARK(BM_ValuationAndRanking);

void BM_MarketUpdate(benchmark::State& state) {
  SetUpAfterTurn();
  std::array<int32_t, kMaxCountries + 1> rates{};
  for (int c = 1; c <= game.numCountries; ++c)
    rates[static_cast<std::size_t>(c)] = CountryAt(c).rate;
  for (auto _ : state) {
    for (int c = 1; c <= game.numCountries; ++c)
      CountryAt(c).rate = rates[static_cast<std::size_t>(c)];
    UpdateMarket();
    ComputeLargestHoldings();
    benchmark::DoNotOptimize(game.cheapestCostPerSP);
  }
}
BENCHMARK(BM_MarketUpdate);

void BM_TextReport(benchmark::State& state) {
  SetUpAfterTurn();
  for (auto _ : state) benchmark::DoNotOptimize(TextReportText());
  state.counters["bytes"] = static_cast<double>(TextReportText().size());
}
BENCHMARK(BM_TextReport);

void BM_TabReport(benchmark::State& state) {
  SetUpAfterTurn();
  for (auto _ : state) benchmark::DoNotOptimize(TabReportText());
  state.counters["bytes"] = static_cast<double>(TabReportText().size());
}
BENCHMARK(BM_TabReport);

void BM_HtmlReport(benchmark::State& state) {
  SetUpAfterTurn();
  for (auto _ : state) benchmark::DoNotOptimize(HtmlReportText());
  state.counters["bytes"] = static_cast<double>(HtmlReportText().size());
}
BENCHMARK(BM_HtmlReport);

// The file benchmarks work in a directory of their own.
class InScratchDirectory {
 public:
  InScratchDirectory() {
    std::string templ = (std::filesystem::temp_directory_path() / "torvel-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    dir_ = templ;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~InScratchDirectory() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_;
};

// WriteGameFile and the commit write a temporary file, sync it and rename it over BENCH.DAT: the
// time is mostly the sync.
void BM_WriteGameFile(benchmark::State& state) {
  InScratchDirectory scratch;
  InitializeGameFile();
  SetUpAfterTurn();
  for (auto _ : state) {
    UseTestTerminal({});
    WriteGameFile("BENCH");
    CommitTurn();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("BENCH.DAT"));
}
BENCHMARK(BM_WriteGameFile)->Unit(benchmark::kMicrosecond);

// Reads BENCH.DAT and shows the header; the Enter it waits for comes from the test terminal.
void BM_ReadGameFile(benchmark::State& state) {
  InScratchDirectory scratch;
  InitializeGameFile();
  SetUpAfterTurn();
  WriteGameFile("BENCH");
  CommitTurn();
  for (auto _ : state) {
    UseTestTerminal("\r");
    InitializeConsole();
    ReadGameFile("BENCH");
    benchmark::DoNotOptimize(game.players);
  }
}
BENCHMARK(BM_ReadGameFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
