// The uninstaller's one set of path rules: what lies inside what, and where the kernel's lookup
// of a written path ends.
#include "uninstall/uninstall_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "tests/uninstall/uninstall_sandbox.h"

namespace vantorel {
namespace {

TEST(UninstallPaths, SameOrInside) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"/x", "/", true},  // "/" holds every absolute path
      {"/", "/", true},
      {"/a/b", "/a", true},
      {"/a", "/a", true},
      {"/a/", "/a", true},
      {"/a/b", "/a/", true},
      {"/ab", "/a", false},
      {"/a", "/a/b", false},
      {"/", "/a", false},
      {"", "/", false},
      {"/a", "", false},
      {"", "", false},
      {"a/b", "a", false},  // relative texts are inside nothing
      {"/a/b", "a", false},
  };
  for (const auto& [path, folder, inside] : cases) {
    EXPECT_EQ(IsSameOrInside(path, folder), inside) << path << " in " << folder;
  }
  EXPECT_EQ(WithoutTrailingSlash("/a//"), "/a");
  EXPECT_EQ(WithoutTrailingSlash("///"), "/");
  EXPECT_EQ(WithoutTrailingSlash(""), "");
}

// Links first, then "..", name by name, as the kernel looks a path up.
TEST(UninstallPaths, ResolvedAsTheKernelResolves) {
  UninstallSandbox sandbox;
  sandbox.Folder("data/store/x");
  sandbox.Folder("data/store/u");
  sandbox.File("data/file");
  sandbox.Link("data/l", sandbox.Path("data/store/x"));
  sandbox.Link("data/rel", "store/x");  // relative to the folder holding the link
  sandbox.Link("data/dangling", sandbox.Path("data/nowhere"));
  sandbox.Link("data/loop1", sandbox.Path("data/loop2"));
  sandbox.Link("data/loop2", sandbox.Path("data/loop1"));
  const std::string data = sandbox.Path("data");
  const std::tuple<std::string, std::optional<std::string>> cases[] = {
      {data + "/l/../u", data + "/store/u"},
      {data + "/l/..", data + "/store"},
      {data + "/l/./", data + "/store/x"},
      {data + "//l//", data + "/store/x"},
      {data + "/rel/../u", data + "/store/u"},
      {data + "/l/../missing/more", data + "/store/missing/more"},  // the missing part as written
      {data + "/l/../missing/./more/", data + "/store/missing/more"},
      {data + "/dangling", data + "/nowhere"},
      {data + "/missing/../store", std::nullopt},  // ".." out of a folder that is not there
      {data + "/dangling/../store", std::nullopt},
      {data + "/loop1", std::nullopt},
      {data + "/loop1/x", std::nullopt},
      {data + "/file", data + "/file"},
      {data + "/file/x", std::nullopt},  // nothing is under a file
      {data + "/file/..", std::nullopt},
      {"/", "/"},
      {"/..", "/"},
      {"", std::nullopt},
      {"relative/path", std::nullopt},
  };
  for (const auto& [path, resolved] : cases) EXPECT_EQ(ResolvedPath(path), resolved) << path;
}

}  // namespace
}  // namespace vantorel
