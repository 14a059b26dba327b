/*
 * Keeps the program folder as a string cached behind a mutex. It is found lazily from the
 * executable's link unless a caller has set it. The path helpers split and join text by "/" alone,
 * without touching the file system.
 */
#include "platform/program_folder.h"

#include <unistd.h>
#include <mutex>

namespace vantorel {

namespace {
std::mutex g_mutex;
std::string g_folder;

std::string FolderOfExecutable() {
  char buffer[4096];
  // One byte is held back so the text never fills the buffer; readlink adds no terminator, so the
  // length n alone bounds the text.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  return FolderOfPath(std::string_view(buffer, static_cast<std::size_t>(n)), ".");
}
}  // namespace

std::string ProgramFolder() {
  std::lock_guard lock(g_mutex);
  // An empty folder, including one set to "", makes the next call look up the executable again.
  if (g_folder.empty()) g_folder = FolderOfExecutable();
  return g_folder;
}

void SetProgramFolder(const std::string& folder) {
  std::lock_guard lock(g_mutex);
  g_folder = folder;
  while (g_folder.size() > 1 && g_folder.back() == '/') g_folder.pop_back();
}

std::string JoinPath(std::string_view a, std::string_view b) {
  std::string out(a);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  if (out.empty()) return std::string(b);
  if (out.back() != '/') out.push_back('/');
  out += b;
  return out;
}

std::string ProgramPath(std::string_view relative) { return JoinPath(ProgramFolder(), relative); }

std::string FolderOfPath(std::string_view path, std::string_view without_slash) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string(without_slash);
  return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

std::string NameOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace vantorel
