// The built uninstall programs end to end: the launcher in a copy of the program folder starts
// the uninstaller it carries, which removes that copy, the menu group and the desktop link,
// nothing else, and leaves no temporary file behind.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "tests/uninstall/uninstall_sandbox.h"

// The process's own variable list, which Environment copies because posix_spawn below is handed an
// explicit environment instead of inheriting one.
extern char** environ;

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// The environment of the test with these variables replaced (nullopt: removed).
std::vector<std::string> Environment(const std::map<std::string, std::optional<std::string>>& changes) {
  // An entry is dropped when its name, the text before the first '=', is a key of changes, whether
  // that change sets the variable or removes it. Each change with a value is then appended.
  // Example: environ {HOME=/root, PATH=/bin} with changes {HOME: "/s/home", XDG_DATA_HOME:
  // nullopt} gives {PATH=/bin, HOME=/s/home}.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // For an entry with no '=', find gives npos, so the whole entry is taken as its name.
    if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

// Starts program by its path, with no PATH search, and with argv[0] set to that path. Returns -1
// when posix_spawn fails, and Wait turns that into -1 as well, so a program that could not start
// never compares equal to an expected 0.
pid_t Start(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env) {
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The char pointers point into argv_text and env, which must outlive the posix_spawn call below;
  // both are locals of this function, so they do.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  // A normal exit gives its status. A death by signal gives 128 plus the signal number, so SIGKILL
  // (9) gives 137. A bad pid or a failed waitpid gives -1. Only a clean exit 0 therefore passes
  // the tests' checks.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The uninstaller runs on its own after the launcher ends: wait until it is done with its work.
bool AwaitUntil(const std::function<bool()>& done) {
  // 3000 polls 100 ms apart: about five minutes before giving up and returning false.
  for (int i = 0; i < 3000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::set<std::string> Without(std::set<std::string> entries, const std::string& prefix) {
  // Removes the prefix entry and everything below it. The added "/" keeps "Vantorel copy2" from
  // matching the prefix "Vantorel copy".
  std::erase_if(entries, [&](const std::string& e) { return e == prefix || e.starts_with(prefix + "/"); });
  return entries;
}

class UninstallProgramsTest : public ::testing::Test {
 protected:
  // Every test gets a fresh sandbox with decoy files beside the installation. XDG_DATA_HOME is
  // unset so that, under the XDG rules, the data folder falls back to HOME/.local/share, the place
  // where InstallMenuAndLink puts the menu group.
  void SetUp() override {
    home_ = sandbox_.Folder("home");
    tmp_ = sandbox_.Folder("tmp");
    const std::string runtime = sandbox_.Folder("runtime");
    // XDG_RUNTIME_DIR must be private to its owner (mode 0700) under the XDG base directory rules.
    ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
    // Decoys in home, in a folder outside, and beside the installation in parent; the tests
    // compare listings to show that these survive.
    sandbox_.File("home/notes.txt");
    sandbox_.File("home/.local/share/applications/Other.desktop");
    sandbox_.File("home/Desktop/Other.desktop");
    sandbox_.File("outside/keep.txt");
    sandbox_.File("parent/sibling.txt");
    // The uninstaller's own settings and caches stay out of the home compared below.
    env_ = Environment({{"HOME", home_},
                        {"TMPDIR", tmp_},
                        {"XDG_DATA_HOME", std::nullopt},
                        {"XDG_CONFIG_HOME", sandbox_.Path("config")},
                        {"XDG_CACHE_HOME", sandbox_.Path("cache")},
                        {"XDG_RUNTIME_DIR", runtime},
                        {"QT_QPA_PLATFORM", "offscreen"},
                        {"VANTOREL_UNINSTALL_UNATTENDED", "1"}});
  }

  // A menu group and a desktop link as an installer makes them, named in the folder's uninstall.ini.
  void InstallMenuAndLink(const std::string& install) {
    // MenuGroupName is a bare name relative to the applications folder, while LinkFileName is an
    // absolute path under the sandbox home.
    sandbox_.File("home/.local/share/applications/Vantorel/Vantorel.desktop");
    sandbox_.File("home/.local/share/applications/Vantorel/Tools/Uninstall.desktop");
    sandbox_.File("home/Desktop/Vantorel.desktop");
    ASSERT_TRUE(IniWrite(install + "/uninstall.ini", "Info", "MenuGroupName", "Vantorel"));
    ASSERT_TRUE(IniWrite(install + "/uninstall.ini", "Info", "LinkFileName", home_ + "/Desktop/Vantorel.desktop"));
  }

  UninstallSandbox sandbox_;
  std::string home_;
  std::string tmp_;
  // Built once in SetUp and passed by value to every Start, so each child gets the same sandboxed
  // variables.
  std::vector<std::string> env_;
};

TEST_F(UninstallProgramsTest, TheProgramFolderCarriesTheLauncherNotTheUninstaller) {
  const std::string folder = VANTOREL_BUILT_PROGRAM_DIR;
  EXPECT_TRUE(FileExists(folder + "/UninstallLauncher"));
  EXPECT_FALSE(UninstallSandbox::Exists(folder + "/Uninstaller"));
  const std::string ini = folder + "/uninstall.ini";
  ASSERT_TRUE(FileExists(ini));
  // The "(none)" default comes back only when the key is absent. The shipped ini therefore names
  // neither an install dir nor a menu group.
  EXPECT_EQ(IniRead(ini, "Info", "InstallDir", "(none)"), "(none)");
  EXPECT_EQ(IniRead(ini, "Info", "MenuGroupName", "(none)"), "(none)");
  // The launcher carries the uninstaller's bytes unchanged.
  const std::optional<std::string> launcher = ReadWholeFile(VANTOREL_UNINSTALL_LAUNCHER);
  const std::optional<std::string> uninstaller = ReadWholeFile(VANTOREL_UNINSTALLER);
  ASSERT_TRUE(launcher && uninstaller);
  // Passes only if the uninstaller's whole file occurs as one contiguous run of bytes inside the
  // launcher.
  EXPECT_NE(std::search(launcher->begin(), launcher->end(),
                        std::boyer_moore_searcher(uninstaller->begin(), uninstaller->end())),
            launcher->end());
}

TEST_F(UninstallProgramsTest, LauncherInACopiedProgramFolderRemovesItsInstallationAndNothingElse) {
  // A folder name with blanks and Chinese: it reaches the uninstaller whole.
  const std::string copy = sandbox_.Path("parent/Vantorel 台风 copy");
  // copy_symlinks copies links as links instead of copying what they point to.
  fs::copy(VANTOREL_BUILT_PROGRAM_DIR, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  // A link inside the copy that points at "outside". After the run, outside's unchanged listing
  // shows that the link was removed without being followed.
  sandbox_.Link("parent/Vantorel 台风 copy/Data/outside link", sandbox_.Path("outside"));
  InstallMenuAndLink(copy);
  const auto parent_before = UninstallSandbox::Listing(sandbox_.Path("parent"));
  const auto home_before = UninstallSandbox::Listing(home_);
  const auto outside_before = UninstallSandbox::Listing(sandbox_.Path("outside"));

  // The launcher is expected to exit 0 on its own; the removal then continues in the uninstaller
  // it started.
  EXPECT_EQ(Wait(Start(copy + "/UninstallLauncher", {}, env_)), 0);
  // Done means the copy is gone and TMPDIR is empty, so the temporary uninstaller has removed
  // itself as well. On a timeout, the message gives what is left in each place.
  EXPECT_TRUE(AwaitUntil([&] { return !UninstallSandbox::Exists(copy) && UninstallSandbox::Listing(tmp_).empty(); }))
      << "left: " << UninstallSandbox::Listing(copy).size() << " entries in the copy, "
      << UninstallSandbox::Listing(tmp_).size() << " in the temporary folder";

  // The parent listing taken before the run included the copy; afterwards, only the entries
  // outside the copy may remain.
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("parent")), Without(parent_before, "Vantorel 台风 copy"));
  // Home keeps notes.txt and both Other.desktop files; only the menu group subtree and the desktop
  // link go.
  std::set<std::string> home_after = Without(home_before, ".local/share/applications/Vantorel");
  home_after.erase("Desktop/Vantorel.desktop");
  EXPECT_EQ(UninstallSandbox::Listing(home_), home_after);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before);
  EXPECT_TRUE(UninstallSandbox::Listing(tmp_).empty());
}

TEST_F(UninstallProgramsTest, TwoLaunchersAtOnce) {
  // Two minimal installations: an ini holding only the [Info] header, one data file, and the
  // launcher copied in alone, with no uninstaller beside it.
  std::string installs[2] = {sandbox_.Path("parent/first install"), sandbox_.Path("parent/second install")};
  for (const std::string& install : installs) {
    // sandbox_.File takes paths relative to the sandbox root, hence lexically_relative.
    sandbox_.File(fs::path(install).lexically_relative(sandbox_.Root()).string() + "/uninstall.ini", "[Info]\r\n");
    sandbox_.File(fs::path(install).lexically_relative(sandbox_.Root()).string() + "/Data/x.tcl");
    fs::copy_file(VANTOREL_UNINSTALL_LAUNCHER, install + "/UninstallLauncher");
  }
  // Both launchers start before either is waited on, so the two runs overlap and share one TMPDIR.
  const pid_t first = Start(installs[0] + "/UninstallLauncher", {}, env_);
  const pid_t second = Start(installs[1] + "/UninstallLauncher", {}, env_);
  EXPECT_EQ(Wait(first), 0);
  EXPECT_EQ(Wait(second), 0);
  EXPECT_TRUE(AwaitUntil([&] {
    return !UninstallSandbox::Exists(installs[0]) && !UninstallSandbox::Exists(installs[1]) &&
           UninstallSandbox::Listing(tmp_).empty();
  }));
  // After both runs, only the decoy sibling remains in parent.
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("parent")), (std::set<std::string>{"sibling.txt"}));
}

TEST_F(UninstallProgramsTest, TheUninstallerRefusesAndEndsWithoutAChange) {
  const std::string install = sandbox_.Folder("parent/Vantorel");
  // A menu group of ".." names the folder above the menu folder.
  sandbox_.File("parent/Vantorel/uninstall.ini", "[Info]\r\nMenuGroupName=..\r\n");
  sandbox_.File("home/.local/share/applications/x.desktop");
  // Lists all three trees as one set, each entry prefixed with its tree, so a single comparison
  // covers every place a stray removal could reach.
  const auto everything = [&] {
    std::set<std::string> all;
    for (const char* folder : {"parent", "home", "outside"}) {
      for (const std::string& entry : UninstallSandbox::Listing(sandbox_.Path(folder)))
        all.insert(folder + ("/" + entry));
    }
    return all;
  };
  const auto before = everything();
  // No argument, the root, the installation with the ".." menu group, the home folder, and a
  // missing path. Each run must exit 0 and change nothing.
  const std::vector<std::vector<std::string>> cases = {{}, {"/"}, {install}, {home_}, {sandbox_.Path("missing")}};
  for (const auto& args : cases) {
    EXPECT_EQ(Wait(Start(VANTOREL_UNINSTALLER, args, env_)), 0) << (args.empty() ? "(none)" : args.front());
  }
  EXPECT_EQ(everything(), before);
  EXPECT_TRUE(FileExists(VANTOREL_UNINSTALLER));  // only a launcher's copy removes itself
}

}  // namespace
}  // namespace vantorel
