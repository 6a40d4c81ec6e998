#pragma once
// The forms' folder NAME.POST/ in a run. Once the game master has made it (torvel --formulare),
// every run that saves its turn replaces it with the turn's commit: the next turn's order form of
// every player (none after the last turn), the text report in UTF-8 (Auswertung.txt) and, with
// an address book NAME.ADR, one mail per player with an address. The previous folder is filed
// in the turn's folder of the archive as POST/. A game without NAME.POST/ runs as if neither
// were there.

// Once the reports are prepared, before the end of the turn moves on to the next season: the
// mails name the evaluated turn and carry its reports.
void KeepTurnForPost();

// Once the new game file is prepared, before the turn's folder of the archive: the folder staged
// for the commit, and the closing screen's lines about the addresses written.
void StagePostFiles();
