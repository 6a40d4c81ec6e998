#pragma once
// The turn journal NAME.PRO records every answer the game master gives, as it is settled, so
// that an interrupted evaluation can be continued and a finished one done again from corrected
// answers (journal_run.h). The dialogues tell it each answer; when it replays a journal, they
// take their answers from it as the keys that type the recorded value, and it checks the value
// they end with, so a replayed answer goes through the same checks, cuts and messages as a
// typed one.
//
// Before a dialogue reads an answer it calls Ask...: during a replay the keys of the recorded
// answer come first. When the answer is settled it calls Answer...: the answer is recorded, or
// during a replay checked against the recording. A recorded answer that the dialogue does not
// take exactly as written stops the run with a message that names the journal's line.

#include <cstdint>
#include <string>

void AskDeadline();
void AnswerDeadline(const std::string& deadline);

void AskOrdersArrived(int p);
void AnswerOrdersArrived(int p, bool arrived);

void AskOrder(int p, int c);
void AnswerOrder(int p, int c, int32_t order);

// "n" drops the player's pass: the screen is typed again and only the second pass counts.
void AskPlayerConfirmed(int p);
void AnswerPlayerConfirmed(int p, bool confirmed);

void AskCentres(int c);
void AnswerCentres(int c, int32_t centres);

// "n" drops the counts of the pass, as above.
void AskCentresConfirmed();
void AnswerCentresConfirmed(bool confirmed);
