/*
 * Compares and resolves absolute path texts the way the kernel walks them. Names splits a path
 * into its non-empty names. LookUpPath takes those names from a queue and checks each with lstat,
 * putting a link's target names in front of the rest and recording turns. ResolvedPath keeps only
 * the result, and IsSameOrInside compares texts without touching the file system.
 */
#include "uninstall/uninstall_paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <deque>
#include <utility>

namespace vantorel {

namespace {

// The kernel follows at most 40 links while it looks a path up.
constexpr int kMaxLinks = 40;

// The names of `path` in order, empty ones (from "//" and the leading "/") left out.
std::deque<std::string> Names(std::string_view path) {
  std::deque<std::string> names;
  std::size_t start = 0;
  // The `<=` takes the last name too; "/a//b" gives "a" at 1..2 and "b" at 4..5, and the empty
  // ranges at 0 and 3 are skipped.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::optional<std::string> LinkTarget(const std::string& link) {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
  // A result filling the whole buffer may be cut short, so it is refused like an empty or failed
  // read.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsSameOrInside(std::string_view path, std::string_view folder) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (path.empty() || folder.empty() || path.front() != '/' || folder.front() != '/') return false;
  if (path == folder || folder == "/") return true;
  // The slash check keeps "/ab" from counting as inside "/a".
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

std::optional<std::string> ResolvedPath(std::string_view path) {
  std::optional<PathLookup> lookup = LookUpPath(path);
  if (!lookup) return std::nullopt;
  return std::move(lookup->resolved);
}

std::optional<PathLookup> LookUpPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::deque<std::string> rest = Names(path);
  std::string done;  // the folders reached so far; empty stands for "/"
  std::vector<std::string> turns;
  auto turn = [&turns, &done] {
    if (!done.empty() && (turns.empty() || turns.back() != done)) turns.push_back(done);
  };
  bool missing = false;
  int links = 0;
  while (!rest.empty()) {
    const std::string name = std::move(rest.front());
    rest.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      if (missing) return std::nullopt;
      turn();
      // Going up from "/" stays at "/"; otherwise the last name is cut off, so "/a/b" becomes "/a"
      // and "/a" becomes "".
      if (!done.empty()) done.erase(done.rfind('/'));
      continue;
    }
    std::string next = done + "/" + name;
    // Past a missing name nothing more is looked at; the names are only appended.
    if (missing) {
      done = std::move(next);
      continue;
    }
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) {
      // Only a name that does not exist counts as missing; any other lstat failure makes the path
      // unresolvable.
      if (errno != ENOENT) return std::nullopt;
      missing = true;
      done = std::move(next);
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      const std::optional<std::string> target = LinkTarget(next);
      if (++links > kMaxLinks || !target) return std::nullopt;
      turn();
      // A relative target goes on from the folder holding the link, because the link's own name
      // was never added to `done`.
      if (target->front() == '/') done.clear();
      std::deque<std::string> names = Names(*target);
      rest.insert(rest.begin(), names.begin(), names.end());
      continue;
    }
    // Nothing is looked up under a file, not even "." or "..".
    if (!S_ISDIR(st.st_mode) && !rest.empty()) return std::nullopt;
    done = std::move(next);
  }
  return PathLookup{done.empty() ? std::string("/") : done, std::move(turns)};
}

}  // namespace vantorel
