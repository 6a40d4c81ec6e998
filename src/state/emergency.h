#pragma once
#include <string>

// The temporary files and folders that exist at this moment. A signal that ends the run removes
// them, so an interrupted run leaves nothing half-written behind; the files go first, so that a
// folder of temporary files is empty when it goes.

// Notes path (copied) as one to remove if the run is interrupted. A full table is not an
// error: the next run of the game removes what a killed run left.
void AddEmergencyRemoval(const char* path, bool isFolder = false);
// Forgets path: it has been put in place or removed.
void DropEmergencyRemoval(const char* path);
// True when no path is noted: the run has no temporary file or folder left.
bool EmergencyRemovalEmpty();
// Forgets every noted path.
void ClearEmergencyRemoval();
// Removes the noted paths; async-signal-safe, called from signal handlers.
void RunEmergencyRemoval();

// The line that a signal which ends the run leaves on standard error after the terminal is given
// back: what became of the turn. Texts in code page 437; until they are set, a plain notice.
void SetCancelMessages(const std::string& notSaved, const std::string& saved);
// Only the line for a saved turn; called while the signals that end the run are held.
void SetSavedCancelMessage(const std::string& saved);
// The turn is saved from now on (or, with false, not yet).
void NoteTurnSaved(bool saved);
bool TurnIsSaved();
// Writes the line that fits; async-signal-safe, called from signal handlers.
void WriteCancelMessage();
