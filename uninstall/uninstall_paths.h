#pragma once
// Path texts as the uninstaller and its launcher compare them: one set of rules for the plan,
// the user's folders and the launcher's copy. They would sit in platform/ the day another
// folder needs them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// A folder text without its trailing slashes ("/" stays "/").
std::string WithoutTrailingSlash(std::string path);

// Whether `path` is `folder` or lies inside it, compared name by name as written: both absolute,
// trailing slashes ignored, "/" holding every absolute path. An empty or relative text is inside
// nothing and holds nothing.
bool IsSameOrInside(std::string_view path, std::string_view folder);

// The absolute `path` as the kernel follows it: name by name from "/", a link replaced by its
// target before the next name is taken, ".." going up from the folder reached so far, "." and
// empty names skipped. So "/data/l/../u" with the link "/data/l" naming "/data/store/x" is
// "/data/store/u", not "/data/u". The names past the first one that does not exist are appended
// as written; a ".." among them makes the path unresolvable, for the kernel refuses it and what
// it would climb out of is not known until the missing folder is made (perhaps as a link).
// nullopt also for an empty or relative path, more than 40 links on the way (the kernel's
// limit), a name under something that is no folder, and a part that cannot be looked at.
std::optional<std::string> ResolvedPath(std::string_view path);

// A path as ResolvedPath follows it, with the folders where the lookup turned.
struct PathLookup {
  std::string resolved;
  // In the order met, without "/": each folder in which a link was followed (the link goes
  // with that folder, even one met inside another link's target) and each folder left by "..".
  // Removing one of them, or a folder holding one, breaks the lookup though `resolved` lies
  // elsewhere.
  std::vector<std::string> turns;
};

// ResolvedPath with its turns; nullopt where ResolvedPath gives none.
std::optional<PathLookup> LookUpPath(std::string_view path);

}  // namespace vantorel
