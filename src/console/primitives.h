#pragma once
// The small console operations that the dialogues share.

#include <string>
#include <string_view>

// Removes the character left of the cursor: a blank in the normal colours takes its place, the
// cursor stands on it, and the input colours are on again.
void EraseLastChar();

// Writes " (j/n) : " and waits for J, j, N or n (every other key is ignored silently); ends the
// line and returns true for yes.
bool AskYesNo();

// A yes/no question of the program's own, beside the dialogues' (question is its text, for a
// message). At a terminal it is AskYesNo. From a key script the next key must be its answer: a
// script that meant another question would otherwise go on in the wrong fields, so any other
// key stops the run with a message that names the question and the key.
bool AskOwnYesNo(std::string_view question);

// A key as a message names it: a character between quotes ("\"j\""), anything else by its
// byte ("Return (Byte 13)").
std::string KeyInMessage(int key);

// Sounds the bell; nothing is printed and the cursor does not move.
void Beep();

// Blanks the rest of the cursor's line and every line below it up to line 24.
void ClearRestOfScreen();

// Hooks around the wait for a key; they do nothing.
void BeforeKeyRead();
void AfterKeyRead();
