#pragma once
// Ownership of GMime's and GLib's objects: every GObject has one owner, a unique_ptr that drops
// its reference, and every string GLib allocates is freed by its own unique_ptr. An object
// handed to another (a part put into a multipart) takes a reference of its own, so the owner
// here still drops ours.

#include <gmime/gmime.h>

#include <memory>
#include <string_view>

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

// Stops the run with a message naming what GMime could not make: every constructor that can
// return NULL is checked with it.
[[noreturn]] void GMimeFailed(std::string_view what);

template <typename T>
T* Checked(T* made, std::string_view what) {
  if (made == nullptr) GMimeFailed(what);
  return made;
}

template <typename T>
GOwned<T> Own(T* made, std::string_view what) {
  return GOwned<T>(Checked(made, what));
}

// GMime is set up once, the first time a mail or an address is made.
void UseGMime();
