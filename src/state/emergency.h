#pragma once
// The one temporary file that is being written at any moment. A signal that ends the run
// removes it, so an interrupted run leaves no half-written file behind.

// Remembers path (copied) as the file to remove if the run is interrupted.
void SetEmergencyRemoval(const char* path);
void ClearEmergencyRemoval();
// Removes the remembered file; async-signal-safe, called from signal handlers.
void RunEmergencyRemoval();
