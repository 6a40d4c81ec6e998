/*
 * Finds the mail module's file, loads it and checks its interface before anyone gets its function
 * table. PostModule is the way in: it prefers a table set by UseLinkedPostModule and otherwise
 * loads the file that PostModuleFile names, once per run. Every failure on the way ends in
 * ErrorStop, with the file name and reason turned into code page 437.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "post_client/post_module.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

const torvel_post_api* linkedModule = nullptr;

// A file name or a loader's message for the console: code page 437, "?" for what it lacks.
std::string ForMessage(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = cp437::DecodeUtf8At(utf8, i);
    const int byte = cp < 0 ? -1 : cp437::FromUnicode(static_cast<char32_t>(cp));
    // DecodeUtf8At leaves i alone on a bad byte, so it is stepped over here; otherwise the loop
    // would never end.
    if (cp < 0) ++i;
    text += byte < 32 || byte == 127 ? '?' : static_cast<char>(byte);
  }
  return text;
}

[[noreturn]] void CannotLoad(const std::string& file, std::string_view why) {
  ErrorStop(" Fehler: Das Mail-Modul " + ForMessage(file) +
            std::string(" lässt sich nicht laden ("_cp) + ForMessage(why) + ").");
}

// What the dynamic loader says about its last failure.
std::string LoaderMessage() {
  // dlerror also clears the message, so it can be fetched just once per failure.
  const char* why = dlerror();
  return why == nullptr ? "unbekannter Fehler" : why;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string PostModuleFile() {
  std::array<char, 4096> exe{};
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return {};
  std::string folder(exe.data(), static_cast<std::size_t>(n));
  // Keeps the slash: "/opt/bin/torvel" becomes "/opt/bin/", ready for a name to be appended.
  folder.resize(folder.rfind('/') + 1);
  std::string beside = folder + TORVEL_POST_FILE_NAME;
  if (IsFile(beside)) return beside;
  return folder + TORVEL_POST_FROM_BIN "/" TORVEL_POST_FILE_NAME;
}

const torvel_post_api& LoadPostModule(const std::string& file) {
  if (file.empty()) {
    CannotLoad(TORVEL_POST_FILE_NAME, "/proc/self/exe nennt den Ordner des Programms nicht");
  }
  // Only a whole path is loaded: a bare name would be looked for along the loader's search path.
  if (file.front() != '/') CannotLoad(file, "kein vollständiger Pfad");
  // RTLD_NOW makes an unresolved function fail here, with a message, instead of in the middle of a
  // later call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) CannotLoad(file, LoaderMessage());
  const auto entry = reinterpret_cast<torvel_post_entry_function>(dlsym(handle, TORVEL_POST_ENTRY));
  if (entry == nullptr) {
    // Fetched before dlclose, which may replace the loader's message.
    const std::string why = LoaderMessage();
    dlclose(handle);
    CannotLoad(file, why);
  }
  const torvel_post_api* api = entry();
  if (api == nullptr || api->abi_version != TORVEL_POST_ABI_VERSION ||
      api->size != sizeof(torvel_post_api)) {
    // The table lies inside the module, so its version is copied before dlclose unmaps it.
    const std::string version = api == nullptr ? "keine" : std::to_string(api->abi_version);
    dlclose(handle);
    ErrorStop(" Fehler: Das Mail-Modul " + ForMessage(file) +
              std::string(" gehört zu einer anderen Version von torvel (Schnittstelle "_cp) +
              version + " statt " + std::to_string(TORVEL_POST_ABI_VERSION) + ").");
  }
  // The handle stays open on purpose: closing it would leave the returned table dangling.
  return *api;
}

void UseLinkedPostModule(const torvel_post_api& api) {
  linkedModule = &api;
}

const torvel_post_api& PostModule() {
  if (linkedModule != nullptr) return *linkedModule;
  static const torvel_post_api& loaded = LoadPostModule(PostModuleFile());
  return loaded;
}
