// What the uninstaller agrees to remove: argument 1, "uninstall.ini" and the user's folders.
#include "uninstall/uninstall_plan.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ini_profile.h"
#include "tests/uninstall/uninstall_sandbox.h"
#include "uninstall/user_folders.h"

namespace vantorel {
namespace {

class UninstallPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_ = sandbox_.Folder("opt/Vantorel");
    sandbox_.Folder("home/Desktop");
    sandbox_.Folder("home/.local/share/applications");
    sandbox_.File("outside/keep.txt");
  }
  // "uninstall.ini" with [Info] and these lines.
  void Ini(const std::string& lines) { sandbox_.File("opt/Vantorel/uninstall.ini", "[Info]\r\n" + lines); }
  PlanResult Plan(std::vector<std::string> args = {}) {
    if (args.empty()) args = {install_};
    return MakeUninstallPlan(args, sandbox_.User());
  }

  UninstallSandbox sandbox_;
  std::string install_;
};

TEST(UninstallPlanFolders, ProtectedFolders) {
  const std::string home = "/home/ann";
  const std::tuple<const char*, bool> cases[] = {
      {"/", true},
      {"", true},
      {"/usr", true},
      {"/usr/local/Vantorel", true},
      {"/etc", true},
      {"/var/tmp/Vantorel", true},
      {"/lib", true},
      {"/lib64", true},
      {"/libx32/x", true},
      {"/bin", true},
      {"/boot", true},
      {"/dev/shm/v", true},
      {"/proc/1", true},
      {"/run/user/1000/v", true},
      {"/sbin", true},
      {"/sys", true},
      {"/home/ann", true},
      {"/home", true},  // the home folder and what holds it
      {"/opt/Vantorel", false},
      {"/opt", false},
      {"/home/ann/Vantorel", false},
      {"/home/bob", false},
      {"/usrlocal/v", false},
      {"/binary", false},
      {"/tmp/Vantorel", false},
      {"/srv/apps/Vantorel", false},
  };
  for (const auto& [folder, protected_folder] : cases) {
    EXPECT_EQ(IsProtectedFolder(folder, home), protected_folder) << folder;
  }
}

TEST_F(UninstallPlanTest, ArgumentOneMustBeAnInstallationOutsideTheSystem) {
  Ini("");
  sandbox_.Folder("empty");
  sandbox_.File("home/uninstall.ini", "[Info]\r\n");
  sandbox_.File("uninstall.ini", "[Info]\r\n");  // the folder holding the home
  struct Case {
    std::vector<std::string> args;
    UninstallRefusal refusal;
  };
  const Case cases[] = {
      {{}, UninstallRefusal::kNoArgument},
      {{""}, UninstallRefusal::kNoArgument},
      {{"/"}, UninstallRefusal::kProtectedFolder},
      {{"/usr"}, UninstallRefusal::kProtectedFolder},
      {{"/etc/"}, UninstallRefusal::kProtectedFolder},
      {{sandbox_.Path("home")}, UninstallRefusal::kProtectedFolder},
      {{sandbox_.Root()}, UninstallRefusal::kProtectedFolder},
      {{sandbox_.Path("empty")}, UninstallRefusal::kNotAnInstallation},
      {{sandbox_.Path("missing")}, UninstallRefusal::kNotAnInstallation},
      {{sandbox_.Path("outside/keep.txt")}, UninstallRefusal::kNotAnInstallation},
      {{install_, "ignored"}, UninstallRefusal::kNone},
  };
  for (const auto& [args, refusal] : cases) {
    const PlanResult result = MakeUninstallPlan(args, sandbox_.User());
    EXPECT_EQ(result.refusal, refusal) << (args.empty() ? std::string("(none)") : args.front());
    if (refusal != UninstallRefusal::kNone) {
      EXPECT_TRUE(result.plan.install_folder.empty());
      EXPECT_FALSE(RefusalText(refusal).empty());
    }
  }
  EXPECT_EQ(RefusalText(UninstallRefusal::kNoArgument), "命令行错误，无法启动卸载。");
}

TEST_F(UninstallPlanTest, ALinkAsArgumentOneMeansTheFolderItNames) {
  Ini("");
  const std::string link = sandbox_.Link("Vantorel link", install_);
  const PlanResult result = Plan({link + "/"});
  ASSERT_EQ(result.refusal, UninstallRefusal::kNone);
  EXPECT_EQ(result.plan.install_folder, install_);
  EXPECT_EQ(result.plan.search_folder, install_);
  EXPECT_TRUE(result.plan.menu_group_folder.empty());
  EXPECT_TRUE(result.plan.link_file.empty());
}

TEST_F(UninstallPlanTest, InstallDirOnlyInsideArgumentOne) {
  sandbox_.Folder("opt/Vantorel/sub");
  sandbox_.Link("opt/Vantorel/out", sandbox_.Path("outside"));
  const std::string sub = install_ + "/sub";
  const std::tuple<std::string, std::optional<std::string>> cases[] = {
      {"C:", install_},  // two characters or fewer: argument 1
      {"", install_},
      {"/", install_},  // one character
      {"/..", std::nullopt},
      {install_, install_},
      {install_ + "/", install_},
      {sub, sub},
      {install_ + "/./sub/", sub},
      {install_ + "/not yet made", install_ + "/not yet made"},
      {install_ + "/../Vantorel/sub", sub},
      {install_ + "/..", std::nullopt},
      {install_ + "/sub/../../Vantorel2", std::nullopt},
      {install_ + "2", std::nullopt},
      {install_ + "/out", std::nullopt},  // a link leading out
      {install_ + "/out/../sub", std::nullopt},
      {sandbox_.Path("outside"), std::nullopt},
      {"sub", std::nullopt},  // relative
      {"D:\\Program Files\\Vantorel", std::nullopt},
  };
  for (const auto& [install_dir, search] : cases) {
    Ini("InstallDir=\"" + install_dir + "\"\r\n");
    const PlanResult result = Plan();
    if (search) {
      EXPECT_EQ(result.refusal, UninstallRefusal::kNone) << install_dir;
      EXPECT_EQ(result.plan.search_folder, *search) << install_dir;
      EXPECT_EQ(result.plan.install_folder, install_);
    } else {
      EXPECT_EQ(result.refusal, UninstallRefusal::kInstallDirOutside) << install_dir;
    }
  }
}

TEST_F(UninstallPlanTest, MenuGroupIsOneNameInTheApplicationsMenu) {
  const std::string applications = sandbox_.Path("home/.local/share/applications");
  const std::tuple<std::string, std::optional<std::string>> cases[] = {
      {"Vantorel", applications + "/Vantorel"},
      {"台风路径", applications + "/台风路径"},
      {"", ""},
      {"..", std::nullopt},
      {".", std::nullopt},
      {"../..", std::nullopt},
      {"a/b", std::nullopt},
      {"/", std::nullopt},
      {sandbox_.Path("outside"), std::nullopt},
      {"Programs\\Vantorel", std::nullopt},
  };
  for (const auto& [name, folder] : cases) {
    Ini("MenuGroupName=" + name + "\r\n");
    const PlanResult result = Plan();
    if (folder) {
      EXPECT_EQ(result.refusal, UninstallRefusal::kNone) << name;
      EXPECT_EQ(result.plan.menu_group_folder, *folder) << name;
      if (!folder->empty()) {
        EXPECT_EQ(result.plan.applications_folder, applications);
      }
    } else {
      EXPECT_EQ(result.refusal, UninstallRefusal::kBadMenuGroup) << name;
    }
  }
  Ini("MenuGroupName=Vantorel\r\n");
  UserFolders no_home;
  EXPECT_EQ(MakeUninstallPlan({install_}, no_home).refusal, UninstallRefusal::kBadMenuGroup);
}

TEST_F(UninstallPlanTest, DesktopLinkOnlyDirectlyOnTheDesktop) {
  const std::string desktop = sandbox_.Path("home/Desktop");
  sandbox_.Link("home/Desktop/folder link", sandbox_.Path("outside"));
  sandbox_.Link("desktop link", desktop);
  const std::tuple<std::string, std::optional<std::string>> cases[] = {
      {desktop + "/Vantorel.desktop", desktop + "/Vantorel.desktop"},
      {desktop + "/./Vantorel.desktop", desktop + "/Vantorel.desktop"},
      {sandbox_.Path("desktop link") + "/Vantorel.desktop", desktop + "/Vantorel.desktop"},
      {desktop + "/folder link", desktop + "/folder link"},  // the link itself, never its target
      {"C:", ""},
      {"", ""},
      {desktop + "/sub/Vantorel.desktop", std::nullopt},
      {desktop + "/folder link/keep.txt", std::nullopt},
      {desktop + "/../Vantorel.desktop", std::nullopt},
      {desktop + "/..", std::nullopt},
      {desktop, std::nullopt},
      {desktop + "/", std::nullopt},
      {sandbox_.Path("home/.bashrc"), std::nullopt},
      {sandbox_.Path("outside/keep.txt"), std::nullopt},
      {"Desktop/Vantorel.desktop", std::nullopt},
      {"C:\\Users\\ann\\Desktop\\Vantorel.lnk", std::nullopt},
  };
  for (const auto& [link, path] : cases) {
    Ini("LinkFileName=\"" + link + "\"\r\n");
    const PlanResult result = Plan();
    if (path) {
      EXPECT_EQ(result.refusal, UninstallRefusal::kNone) << link;
      EXPECT_EQ(result.plan.link_file, *path) << link;
    } else {
      EXPECT_EQ(result.refusal, UninstallRefusal::kBadLinkFile) << link;
    }
  }
}

TEST(UninstallPlanFolders, LengthsCountCharacters) {
  EXPECT_EQ(Utf8Length("C:"), 2u);
  EXPECT_EQ(Utf8Length("台风"), 2u);
  EXPECT_EQ(Utf8Length("/台风"), 3u);
  EXPECT_EQ(Utf8Length(""), 0u);
}

TEST(UserFoldersTest, DesktopFromUserDirs) {
  const std::string home = "/home/ann";
  const std::tuple<const char*, const char*> cases[] = {
      {"", "/home/ann/Desktop"},
      {"# XDG_DESKTOP_DIR=\"$HOME/Old\"\n", "/home/ann/Desktop"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/ann/Schreibtisch"},
      {"XDG_DESKTOP_DIR=\"$HOME/桌面/\"\r\n", "/home/ann/桌面"},
      {"XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/ann"},
      {"XDG_DESKTOP_DIR=\"relative/desk\"\n", "/home/ann/Desktop"},
      {"XDG_DESKTOP_DIR=$HOME/NoQuotes\n", "/home/ann/Desktop"},
  };
  for (const auto& [text, desktop] : cases) EXPECT_EQ(DesktopFromUserDirs(text, home), desktop) << text;
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserFoldersTest, FromTheEnvironment) {
  UninstallSandbox sandbox;
  sandbox.File("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
  sandbox.File("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
  {
    ScopedEnv env;
    env.Set("HOME", (sandbox.Path("home") + "/").c_str());
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    const UserFolders folders = UserFoldersFromEnvironment();
    EXPECT_EQ(folders.home, sandbox.Path("home"));
    EXPECT_EQ(folders.applications, sandbox.Path("home/.local/share/applications"));
    EXPECT_EQ(folders.desktop, sandbox.Path("home/桌面"));
  }
  {
    ScopedEnv env;
    env.Set("HOME", sandbox.Path("home").c_str());
    env.Set("XDG_DATA_HOME", sandbox.Path("data").c_str());
    env.Set("XDG_CONFIG_HOME", sandbox.Path("config").c_str());
    const UserFolders folders = UserFoldersFromEnvironment();
    EXPECT_EQ(folders.applications, sandbox.Path("data/applications"));
    EXPECT_EQ(folders.desktop, "/srv/desk");
  }
  {
    ScopedEnv env;  // relative values are not used
    env.Set("HOME", sandbox.Path("home").c_str());
    env.Set("XDG_DATA_HOME", "data");
    env.Set("XDG_CONFIG_HOME", "config");
    const UserFolders folders = UserFoldersFromEnvironment();
    EXPECT_EQ(folders.applications, sandbox.Path("home/.local/share/applications"));
    EXPECT_EQ(folders.desktop, sandbox.Path("home/桌面"));
  }
}

}  // namespace
}  // namespace vantorel
