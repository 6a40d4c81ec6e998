#pragma once
// Owners for what GMime and GLib hand out: every GObject is held by exactly one GPtr, which
// drops its reference, and every g_malloc'd string by one GText, which frees it.

#include <glib-object.h>

#include <memory>
#include <string>

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};

template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeString {
  void operator()(char* text) const { g_free(text); }
};

using GText = std::unique_ptr<char, GFreeString>;

// The text of a GText, or "" for none.
inline std::string TextOf(const GText& text) {
  return text ? std::string(text.get()) : std::string();
}

// Starts GMime and libxml2 once, before their first use.
void StartMailLibraries();
