#pragma once
// The orders of the forms taken from the replies, given to the order dialogue as prepared
// answers (journal/prepared_answers.h): for a player with a taken form, "Liegt ein Zug vor?" is
// answered j and every order stands in its field as if typed; " Alles okay ?" stays the game
// master's. Each player's screen is offered once: asked again after "n", it is typed at the
// keyboard. A screen that a replayed journal began is the journal's: the form gives none of it.

#include <string>

#include "mail_in/replies.h"

// From now on the dialogue takes the taken forms of `result`; the journal's comment before each
// player's answers names the replies folder `folderName` (code page 437) and the reply.
void UseReplyAnswers(const RepliesResult& result, const std::string& folderName);

// The comment line that names where a player's answers came from (UTF-8).
std::string ReplyComment(const std::string& folderName, const ReplySource& source);
