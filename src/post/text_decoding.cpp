/*
 * Turns bytes in a named or unknown charset into UTF-8 with LF line ends by writing them through a
 * chain of GMime filters into a memory stream. Both public functions start the mail libraries
 * first, then settle on a source charset: a mail part goes by its charset name, a file by its
 * byte-order mark. Whatever gives no usable answer ends in Guessed, which looks at the bytes
 * themselves.
 */
#include "post/text_decoding.h"

#include <gmime/gmime.h>

#include <vector>

#include "post/gobject_owner.h"

namespace post {
namespace {

constexpr std::string_view kUtf8Bom = "\xef\xbb\xbf";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Given an explicit length, g_utf8_validate also refuses a NUL byte, so a text holding one counts
// as Windows-1252.
bool IsValidUtf8(std::string_view bytes) {
  return g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr) != FALSE;
}

// The bytes passed through GMime's filters, in this order.
std::string Filtered(std::string_view bytes, const std::vector<GMimeFilter*>& filters) {
  GOwned<GMimeStream> memory(g_mime_stream_mem_new());
  {
    GOwned<GMimeStream> filtered(g_mime_stream_filter_new(memory.get()));
    for (GMimeFilter* filter : filters) {
      g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), filter);
    }
    g_mime_stream_write(filtered.get(), bytes.data(), bytes.size());
    // A filter may hold back the end of its input; the flush brings that tail into the memory
    // stream before it is read.
    g_mime_stream_flush(filtered.get());
  }
  GByteArray* out = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  return std::string(reinterpret_cast<const char*>(out->data), out->len);
}

// The bytes from `charset` to UTF-8 with LF line ends; false when GMime has no converter for it.
bool Converted(std::string_view bytes, const char* charset, std::string& text) {
  GOwned<GMimeFilter> lineEnds(g_mime_filter_dos2unix_new(FALSE));
  if (charset == nullptr) {
    text = Filtered(bytes, {lineEnds.get()});
    return true;
  }
  GOwned<GMimeFilter> toUtf8(g_mime_filter_charset_new(charset, "UTF-8"));
  if (!toUtf8) return false;
  // The charset comes first because the line-end filter works on single bytes: in UTF-16LE, CR LF
  // is 0D 00 0A 00, and only the converted text has 0D 0A side by side.
  text = Filtered(bytes, {toUtf8.get(), lineEnds.get()});
  return true;
}

// Without a charset that can be trusted: UTF-8 when it is valid, else Windows-1252.
std::string Guessed(std::string_view bytes) {
  std::string text;
  Converted(bytes, IsValidUtf8(bytes) ? nullptr : "windows-1252", text);
  return text;
}

std::string WithoutBom(std::string text) {
  if (StartsWith(text, kUtf8Bom)) text.erase(0, kUtf8Bom.size());
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

}  // namespace

std::string DecodeCharset(std::string_view bytes, std::string_view charset) {
  StartMailLibraries();
  const std::string name = Lower(charset);
  const char* canonical = name.empty() ? "" : g_mime_charset_canon_name(name.c_str());
  const std::string canon = Lower(canonical == nullptr ? "" : canonical);
  // Even a part labelled UTF-8 is checked by its bytes: a lone 0xE4 is invalid there and becomes
  // "ä" through Windows-1252.
  if (canon.empty() || canon == "us-ascii" || canon == "ascii" || canon == "utf-8") {
    return WithoutBom(Guessed(bytes));
  }
  const char* from = canon == "iso-8859-1" ? "windows-1252" : name.c_str();
  std::string text;
  if (!Converted(bytes, from, text)) return WithoutBom(Guessed(bytes));
  return WithoutBom(std::move(text));
}

std::string DecodeTextFile(std::string_view bytes) {
  StartMailLibraries();
  std::string text;
  if (StartsWith(bytes, "\xff\xfe") && Converted(bytes.substr(2), "UTF-16LE", text)) return text;
  if (StartsWith(bytes, "\xfe\xff") && Converted(bytes.substr(2), "UTF-16BE", text)) return text;
  if (StartsWith(bytes, kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return Guessed(bytes);
}

}  // namespace post
