/*
 * Starts GMime alone or together with libxml2; function-local statics let each starter do its work
 * once, however often it is called.
 */
#include <gmime/gmime.h>
#include <libxml/parser.h>

#include "post/gobject_owner.h"

void GMimeFailed(const char* what) {
  throw GMimeFailure{what};
}

void StartMailLibraries() {
  static const bool started = [] {
    g_mime_init();
    xmlInitParser();
    return true;
  }();
  (void)started;
}

void UseGMime() {
  static const bool ready = [] {
    g_mime_init();
    return true;
  }();
  (void)ready;
}
