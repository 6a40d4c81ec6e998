#include <gmime/gmime.h>
#include <libxml/parser.h>

#include "mail_in/gobject_owner.h"

void StartMailLibraries() {
  // Both keep tables for the whole process; they are set up once and never torn down.
  static const bool started = [] {
    g_mime_init();
    xmlInitParser();
    return true;
  }();
  (void)started;
}
