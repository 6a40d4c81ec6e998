#pragma once
// Owners for what GMime and GLib hand out: every GObject has one owner, a GOwned that drops its
// reference, and every g_malloc'd string one GChars, which frees it. An object handed to another
// (a part put into a multipart) takes a reference of its own, so the owner here still drops ours.

#include <gmime/gmime.h>

#include <memory>
#include <string>

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GOwned = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GChars = std::unique_ptr<char, GFreeDeleter>;

// The text of a GChars, or "" for none.
inline std::string TextOf(const GChars& text) {
  return text ? std::string(text.get()) : std::string();
}

struct GDateTimeUnref {
  void operator()(GDateTime* date) const {
    if (date != nullptr) g_date_time_unref(date);
  }
};
using GOwnedDateTime = std::unique_ptr<GDateTime, GDateTimeUnref>;

struct GMimeFormatOptionsFree {
  void operator()(GMimeFormatOptions* options) const {
    if (options != nullptr) g_mime_format_options_free(options);
  }
};
using GOwnedFormatOptions = std::unique_ptr<GMimeFormatOptions, GMimeFormatOptionsFree>;

// What GMime could not make, thrown inside the module and turned into the status of the call
// at its face; `what` names it in German, with its article, in static storage.
struct GMimeFailure {
  const char* what;
};

// Every constructor that can return NULL is checked with it.
[[noreturn]] void GMimeFailed(const char* what);

template <typename T>
T* Checked(T* made, const char* what) {
  if (made == nullptr) GMimeFailed(what);
  return made;
}

template <typename T>
GOwned<T> Own(T* made, const char* what) {
  return GOwned<T>(Checked(made, what));
}

// GMime and libxml2 are started once, before their first use, and never torn down: both keep
// tables for the whole process.
void StartMailLibraries();

// GMime alone is started once, the first time a mail or an address is made.
void UseGMime();
