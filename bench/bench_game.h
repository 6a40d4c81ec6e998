#pragma once
// The benchmark game: 20 players and 20 countries, every table of the game state full. The
// values follow the same formulas as make_bench_game.py, which writes the game file and the
// key script for the whole-program runs.

#include <cstdint>

inline constexpr int kBenchPlayers = 20;
inline constexpr int kBenchCountries = 20;

int32_t BenchHolding(int p, int c);
// A sale of at most 19 units (every holding is at least 20) or a purchase of 10 to 99 units.
int32_t BenchOrder(int p, int c);
bool BenchWithoutOrders(int p);

// Fills the game state as ReadGameFile would leave it for BENCH.DAT, in the centre season,
// with gameFileName "BENCH".
void SetUpBenchGame();

// Sets every player's orders of the turn (automatic sales for the players without orders).
void SetBenchOrders();
