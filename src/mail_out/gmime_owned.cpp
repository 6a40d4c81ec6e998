/*
 * Sets GMime up once through a function-local static and ends the run when an object cannot be
 * made.
 */
#include "mail_out/gmime_owned.h"

#include <string>

#include "state/run_end.h"

void GMimeFailed(std::string_view what) {
  ErrorStop(" Fehler: Die Mail-Bibliothek GMime konnte " + std::string(what) + " nicht anlegen.");
}

void UseGMime() {
  static const bool ready = [] {
    g_mime_init();
    return true;
  }();
  (void)ready;
}
