// What the uninstaller agrees to remove: argument 1, "uninstall.ini" and the user's folders.
#include "uninstall/uninstall_plan.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ini_profile.h"
#include "tests/uninstall/uninstall_sandbox.h"
#include "uninstall/user_folders.h"

namespace vantorel {
namespace {

// Each test gets an installation at opt/Vantorel, a Desktop folder and an applications folder
// under home, and a file outside all of them; uninstall.ini is only written by Ini, so each test
// decides its keys.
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
  // With no arguments given, the installation folder is used as argument 1, so Plan() plans the
  // ordinary case against the sandbox user's folders.
  PlanResult Plan(std::vector<std::string> args = {}) {
    if (args.empty()) args = {install_};
    return MakeUninstallPlan(args, sandbox_.User());
  }

  UninstallSandbox sandbox_;
  std::string install_;
};

// IsProtectedFolder works on the written text alone, with an explicit home. In these cases "/" and
// the empty text are protected, and so are system folders and anything inside them, the home and
// the folders holding it, every folder directly under "/" whatever its name, and relative text.
// Deeper folders under /opt, /mnt, /tmp and /srv are not protected, nor is another user's home,
// nor a name that only begins with a system name: /usrlocal/v and /binary/v are both allowed.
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
      // Nothing is installed as a folder directly under "/".
      {"/opt", true},
      {"/root", true},
      {"/mnt", true},
      {"/media", true},
      {"/srv", true},
      {"/snap", true},
      {"/lost+found", true},
      {"/tmp", true},
      {"/binary", true},
      {"relative/v", true},
      {"/opt/Vantorel", false},
      {"/home/ann/Vantorel", false},
      {"/home/bob", false},
      {"/usrlocal/v", false},
      {"/binary/v", false},
      {"/mnt/usb/Vantorel", false},
      {"/tmp/Vantorel", false},
      {"/srv/apps/Vantorel", false},
  };
  for (const auto& [folder, protected_folder] : cases) {
    EXPECT_EQ(IsProtectedFolder(folder, home), protected_folder) << folder;
  }
}

TEST_F(UninstallPlanTest, ArgumentOneMustBeAnInstallationOutsideTheSystem) {
  // An [Info] section with no keys is enough to make install_ an installation.
  Ini("");
  sandbox_.Folder("empty");
  // The home and the sandbox root each get an uninstall.ini, so their refusal shows that
  // protection is checked even for a folder that does look like an installation.
  sandbox_.File("home/uninstall.ini", "[Info]\r\n");
  sandbox_.File("uninstall.ini", "[Info]\r\n");  // the folder holding the home
  struct Case {
    std::vector<std::string> args;
    UninstallRefusal refusal;
  };
  // Both an empty list and an empty first argument count as no argument, and a trailing slash does
  // not lift protection from /etc. A folder without uninstall.ini, a missing path and a plain file
  // are not installations, and arguments after the first are ignored.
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
    // On any refusal the plan stays empty, and every refusal has a message text of its own.
    if (refusal != UninstallRefusal::kNone) {
      EXPECT_TRUE(result.plan.install_folder.empty());
      EXPECT_FALSE(RefusalText(refusal).empty());
    }
  }
  EXPECT_EQ(RefusalText(UninstallRefusal::kNoArgument), "命令行错误，无法启动卸载。");
}

TEST_F(UninstallPlanTest, ALinkAsArgumentOneMeansTheFolderItNames) {
  Ini("");
  // The link's name holds a blank, and it points at the installation folder.
  const std::string link = sandbox_.Link("Vantorel link", install_);
  const PlanResult result = Plan({link + "/"});
  ASSERT_EQ(result.refusal, UninstallRefusal::kNone);
  // The link is resolved, so the plan names the folder it leads to. Without InstallDir the search
  // covers the installation folder, and with neither MenuGroupName nor LinkFileName those targets
  // stay empty.
  EXPECT_EQ(result.plan.install_folder, install_);
  EXPECT_EQ(result.plan.search_folder, install_);
  EXPECT_TRUE(result.plan.menu_group_folder.empty());
  EXPECT_TRUE(result.plan.link_file.empty());
}

TEST_F(UninstallPlanTest, InstallDirOnlyInsideArgumentOne) {
  // "out" is a link from inside the installation to the outside folder, and is used to test
  // InstallDir values that leave through a link.
  sandbox_.Folder("opt/Vantorel/sub");
  sandbox_.Link("opt/Vantorel/out", sandbox_.Path("outside"));
  const std::string sub = install_ + "/sub";
  // A value of at most two characters falls back to argument 1, so "/" (one character) gives
  // install_, while "/.." (three) resolves to "/" and is refused. Longer values are resolved as
  // the kernel would and must lie at or inside argument 1; a missing tail such as "not yet made"
  // is kept as written. The value install_ + "2" is a sibling that only shares the prefix, and is
  // refused.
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
    // Each case overwrites uninstall.ini with the value in quotes.
    Ini("InstallDir=\"" + install_dir + "\"\r\n");
    const PlanResult result = Plan();
    if (search) {
      EXPECT_EQ(result.refusal, UninstallRefusal::kNone) << install_dir;
      EXPECT_EQ(result.plan.search_folder, *search) << install_dir;
      // InstallDir only narrows the search, and the installation folder stays argument 1.
      EXPECT_EQ(result.plan.install_folder, install_);
    } else {
      EXPECT_EQ(result.refusal, UninstallRefusal::kInstallDirOutside) << install_dir;
    }
  }
}

TEST_F(UninstallPlanTest, MenuGroupIsOneNameInTheApplicationsMenu) {
  const std::string applications = sandbox_.Path("home/.local/share/applications");
  // The name is joined as one part to the applications folder, and any Unicode name is kept. An
  // empty name means no menu group. ".", "..", names with "/" or "\\", and absolute paths are
  // refused as kBadMenuGroup.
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
      // The applications folder is only checked when a group is named.
      if (!folder->empty()) {
        EXPECT_EQ(result.plan.applications_folder, applications);
      }
    } else {
      EXPECT_EQ(result.refusal, UninstallRefusal::kBadMenuGroup) << name;
    }
  }
  // A default UserFolders has no applications folder to place the group in, so a named group is
  // refused there.
  Ini("MenuGroupName=Vantorel\r\n");
  UserFolders no_home;
  EXPECT_EQ(MakeUninstallPlan({install_}, no_home).refusal, UninstallRefusal::kBadMenuGroup);
}

TEST_F(UninstallPlanTest, DesktopLinkOnlyDirectlyOnTheDesktop) {
  const std::string desktop = sandbox_.Path("home/Desktop");
  // A link with a .desktop name pointing at the outside folder, and below it a link to the Desktop
  // folder itself.
  sandbox_.Link("home/Desktop/folder link.desktop", sandbox_.Path("outside"));
  sandbox_.Link("desktop link", desktop);
  // The folder holding the entry must resolve to the desktop, so a path through "desktop link" is
  // accepted and rewritten. The last part is not followed, so a link is named itself. Values of at
  // most two characters mean no link file, while subfolders, "..", the desktop itself, files
  // elsewhere, relative text and Windows paths are refused.
  const std::tuple<std::string, std::optional<std::string>> cases[] = {
      {desktop + "/Vantorel.desktop", desktop + "/Vantorel.desktop"},
      {desktop + "/./Vantorel.desktop", desktop + "/Vantorel.desktop"},
      {sandbox_.Path("desktop link") + "/Vantorel.desktop", desktop + "/Vantorel.desktop"},
      {desktop + "/folder link.desktop", desktop + "/folder link.desktop"},  // the link itself, never its target
      {"C:", ""},
      {"", ""},
      {desktop + "/sub/Vantorel.desktop", std::nullopt},
      {desktop + "/folder link.desktop/keep.txt", std::nullopt},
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

// Hostile "uninstall.ini" values and user folders, each through the plan alone: a refusal
// here means nothing at all is removed.
TEST_F(UninstallPlanTest, DesktopLinksAndMenuGroupsOnlyOfTheirOwnKind) {
  // The home gets a plain file, a regular .desktop file, a folder and a link with .desktop names,
  // and a named pipe; the applications folder gets a file, a folder, a link to the outside folder
  // and a pipe.
  const std::string home = sandbox_.Path("home");
  const std::string applications = home + "/.local/share/applications";
  sandbox_.File("home/.bashrc");
  sandbox_.File("home/Vantorel.desktop");
  sandbox_.Folder("home/folder.desktop");
  sandbox_.Link("home/link.desktop", sandbox_.Path("outside/keep.txt"));
  // mkfifo makes a named pipe readable and writable only by the owner, which is a kind of entry
  // that is neither file nor folder.
  ASSERT_EQ(::mkfifo(sandbox_.Path("home/pipe.desktop").c_str(), 0600), 0);
  sandbox_.File("home/.local/share/applications/mimeapps.list");
  sandbox_.Folder("home/.local/share/applications/Vantorel");
  sandbox_.Link("home/.local/share/applications/Group link", sandbox_.Path("outside"));
  ASSERT_EQ(::mkfifo((applications + "/pipe").c_str(), 0600), 0);
  // Each case writes one key of uninstall.ini and replaces the sandbox user's applications and
  // desktop folders with its own.
  struct Case {
    std::string key;
    std::string value;
    std::string applications;  // the user's folders for this case
    std::string desktop;
    UninstallRefusal refusal;
  };
  const UninstallRefusal ok = UninstallRefusal::kNone;
  const UninstallRefusal bad_link = UninstallRefusal::kBadLinkFile;
  const UninstallRefusal bad_group = UninstallRefusal::kBadMenuGroup;
  // A link file needs a lowercase ".desktop" ending after a non-empty stem, and must be a regular
  // file, a link or missing; a folder or a pipe is refused. It is refused in "/" and in system
  // folders whatever its name. A menu group must be a folder or a link, and is refused in a system
  // applications folder, in "/" or in a folder directly under it.
  const Case cases[] = {
      // A desktop folder that is the home: only desktop entries in it.
      {"LinkFileName", home + "/Vantorel.desktop", applications, home, ok},
      {"LinkFileName", home + "/link.desktop", applications, home, ok},
      {"LinkFileName", home + "/Missing.desktop", applications, home, ok},
      {"LinkFileName", home + "/.bashrc", applications, home, bad_link},
      {"LinkFileName", home + "/.desktop", applications, home, bad_link},
      {"LinkFileName", home + "/Vantorel.DESKTOP", applications, home, bad_link},
      {"LinkFileName", home + "/folder.desktop", applications, home, bad_link},
      {"LinkFileName", home + "/pipe.desktop", applications, home, bad_link},
      // Never in "/" or a system folder, whatever the name.
      {"LinkFileName", "/etc/passwd", applications, "/etc", bad_link},
      {"LinkFileName", "/vmlinuz", applications, "/", bad_link},
      {"LinkFileName", "/usr/share/applications/x.desktop", applications, "/usr/share/applications", bad_link},
      {"LinkFileName", "/opt/x.desktop", applications, "/opt", bad_link},
      // The menu group: a folder or a link, never a file of the applications folder.
      {"MenuGroupName", "Vantorel", applications, home, ok},
      {"MenuGroupName", "Group link", applications, home, ok},
      {"MenuGroupName", "mimeapps.list", applications, home, bad_group},
      {"MenuGroupName", "pipe", applications, home, bad_group},
      {"MenuGroupName", "Vantorel", "/usr/share/applications", home, bad_group},
      {"MenuGroupName", "etc", "/", home, bad_group},
      {"MenuGroupName", "Vantorel", "/applications", home, bad_group},
  };
  for (const Case& c : cases) {
    Ini(c.key + "=\"" + c.value + "\"\r\n");
    UserFolders user = sandbox_.User();
    user.applications = c.applications;
    user.desktop = c.desktop;
    const PlanResult result = MakeUninstallPlan({install_}, user);
    EXPECT_EQ(result.refusal, c.refusal) << c.key << "=" << c.value << " in " << c.applications << " / " << c.desktop;
    // Refused cases end there, since a refused plan is empty.
    if (c.refusal != ok) continue;
    if (c.key == "LinkFileName") {
      EXPECT_EQ(result.plan.link_file, c.value);
    } else {
      // The accepted menu group cases all use the sandbox applications folder, so the group is the
      // name joined to it.
      EXPECT_EQ(result.plan.menu_group_folder, applications + "/" + c.value);
    }
  }
}

// A home reached through links: removing a folder that holds a link on the way takes the home
// with it, though the home itself lies elsewhere.
TEST_F(UninstallPlanTest, NoFolderHoldingALinkOnTheWayToTheHome) {
  // homes/u -> data/u; h1/h2 -> data/h2 and data/h2/u -> data2/u.
  sandbox_.Folder("data/u");
  // The sandbox calls are relied on to make the folders that hold each link as needed, and a
  // link's target may be made after it.
  sandbox_.Link("homes/u", sandbox_.Path("data/u"));
  sandbox_.Folder("data2/u");
  sandbox_.Link("h1/h2", sandbox_.Path("data/h2"));
  sandbox_.Link("data/h2/u", sandbox_.Path("data2/u"));
  // data/l -> data/store/x, so data/l/../u is data/store/u (the kernel takes ".." after the link).
  sandbox_.Folder("data/store/u");
  sandbox_.Link("data/l", sandbox_.Path("data/store/x"));
  sandbox_.Folder("data/store/x");
  // Links inside a link's target: homes/w -> nest/x and nest/x -> far/y; homes/v -> mid/l/v
  // and mid/l -> end; homes/t -> step/x/../y and step/x -> deep/z, so the lookup passes deep/z.
  sandbox_.Folder("far/y");
  sandbox_.Link("homes/w", sandbox_.Path("nest/x"));
  sandbox_.Link("nest/x", sandbox_.Path("far/y"));
  sandbox_.Folder("end/v");
  sandbox_.Link("homes/v", sandbox_.Path("mid/l/v"));
  sandbox_.Link("mid/l", sandbox_.Path("end"));
  sandbox_.Folder("deep/z");
  sandbox_.Folder("deep/y");
  sandbox_.Link("homes/t", sandbox_.Path("step/x/../y"));
  sandbox_.Link("step/x", sandbox_.Path("deep/z"));
  // The home stands in for HOME and the account home for the password database; install is a
  // sandbox-relative folder.
  struct Case {
    std::string home;
    std::string account_home;
    std::string install;  // made with an "uninstall.ini" in it
    UninstallRefusal refusal;
  };
  const std::string homes_u = sandbox_.Path("homes/u");
  const std::string h1_h2_u = sandbox_.Path("h1/h2/u");
  const std::string l_up_u = sandbox_.Path("data/l/../u");
  const std::string homes_w = sandbox_.Path("homes/w");
  const std::string homes_v = sandbox_.Path("homes/v");
  const std::string homes_t = sandbox_.Path("homes/t");
  // Each folder whose removal would take the home with it is refused: the written folders, the
  // link targets and the folders holding them, and the folders the lookup passes. For homes/t, the
  // link leads to step/x/../y, and step/x leads to deep/z. The lookup therefore enters deep/z,
  // goes up to deep and ends at deep/y, so step, deep/z and deep/y are guarded, while deep/other
  // is not.
  const Case cases[] = {
      {homes_u, "", "homes", UninstallRefusal::kProtectedFolder},
      {homes_u, "", "data/u", UninstallRefusal::kProtectedFolder},
      {homes_u, "", "data", UninstallRefusal::kProtectedFolder},
      {homes_u, "", "data/u/Vantorel", UninstallRefusal::kNone},  // inside the home
      {homes_u, "", "homes2", UninstallRefusal::kNone},
      {h1_h2_u, "", "data/h2", UninstallRefusal::kProtectedFolder},
      {h1_h2_u, "", "h1", UninstallRefusal::kProtectedFolder},
      {h1_h2_u, "", "data2/u", UninstallRefusal::kProtectedFolder},
      {h1_h2_u, "", "data2", UninstallRefusal::kProtectedFolder},
      {h1_h2_u, "", "data2/u/apps/Vantorel", UninstallRefusal::kNone},
      {h1_h2_u, "", "data2/other", UninstallRefusal::kNone},
      {l_up_u, "", "data/store", UninstallRefusal::kProtectedFolder},
      {l_up_u, "", "data/store/u", UninstallRefusal::kProtectedFolder},
      {l_up_u, "", "data/store/x", UninstallRefusal::kProtectedFolder},  // the home's lookup passes it
      {l_up_u, "", "data/store/u/Vantorel", UninstallRefusal::kNone},
      {l_up_u, "", "data/u", UninstallRefusal::kNone},  // what a fold of ".." first would guard
      {l_up_u, "", "data/store2", UninstallRefusal::kNone},
      {homes_w, "", "nest", UninstallRefusal::kProtectedFolder},  // holds the link nest/x
      {homes_w, "", "far/y", UninstallRefusal::kProtectedFolder},
      {homes_w, "", "far", UninstallRefusal::kProtectedFolder},
      {homes_w, "", "nest/other", UninstallRefusal::kNone},
      {homes_w, "", "far/y/Vantorel", UninstallRefusal::kNone},
      {homes_v, "", "mid", UninstallRefusal::kProtectedFolder},  // holds the link mid/l
      {homes_v, "", "end", UninstallRefusal::kProtectedFolder},
      {homes_v, "", "mid/other", UninstallRefusal::kNone},
      {homes_t, "", "step", UninstallRefusal::kProtectedFolder},
      {homes_t, "", "deep/z", UninstallRefusal::kProtectedFolder},  // the lookup climbs out of it
      {homes_t, "", "deep/y", UninstallRefusal::kProtectedFolder},
      {homes_t, "", "deep/y/Vantorel", UninstallRefusal::kNone},
      {homes_t, "", "deep/other", UninstallRefusal::kNone},
      // The home of the password database is guarded when HOME names another folder.
      {sandbox_.Path("home"), homes_w, "nest", UninstallRefusal::kProtectedFolder},
      {sandbox_.Path("home"), homes_v, "mid", UninstallRefusal::kProtectedFolder},
      {homes_u, sandbox_.Path("accounts/ann"), "accounts", UninstallRefusal::kProtectedFolder},
      {homes_u, sandbox_.Path("accounts/ann"), "accounts/ann", UninstallRefusal::kProtectedFolder},
      {homes_u, sandbox_.Path("accounts/ann"), "accounts/bob", UninstallRefusal::kNone},
  };
  for (const Case& c : cases) {
    // Each candidate gets its own uninstall.ini, so a refusal comes from the home guards and not
    // from kNotAnInstallation.
    sandbox_.File(c.install + "/uninstall.ini", "[Info]\r\n");
    UserFolders user = sandbox_.User();
    user.home = c.home;
    user.account_home = c.account_home;
    const PlanResult result = MakeUninstallPlan({sandbox_.Path(c.install)}, user);
    EXPECT_EQ(result.refusal, c.refusal) << c.install << " with the home " << c.home;
  }
  // The guards of a written home end with the folders of its last parts, links resolved, and
  // the home itself.
  const std::vector<std::string> guards = HomeGuards(h1_h2_u + "/");
  ASSERT_GE(guards.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(guards.end() - 4, guards.end()),
            (std::vector<std::string>{sandbox_.Root(), sandbox_.Path("h1"), sandbox_.Path("data/h2"),
                                      sandbox_.Path("data2/u")}));
  // For data/l/../u these are: data, which holds the link l; its target data/store/x, which ".."
  // leaves; data/store; and the home data/store/u.
  const std::vector<std::string> l_guards = HomeGuards(l_up_u);
  ASSERT_GE(l_guards.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(l_guards.end() - 4, l_guards.end()),
            (std::vector<std::string>{sandbox_.Path("data"), sandbox_.Path("data/store/x"), sandbox_.Path("data/store"),
                                      sandbox_.Path("data/store/u")}));
  // An empty or relative home has no lookup to follow, so it yields no guards.
  EXPECT_TRUE(HomeGuards("").empty());
  EXPECT_TRUE(HomeGuards("relative/home").empty());
}

TEST(UninstallPlanFolders, LengthsCountCharacters) {
  // Code points are counted, not bytes: "台风" is six bytes in UTF-8 but gives 2.
  EXPECT_EQ(Utf8Length("C:"), 2u);
  EXPECT_EQ(Utf8Length("台风"), 2u);
  EXPECT_EQ(Utf8Length("/台风"), 3u);
  EXPECT_EQ(Utf8Length(""), 0u);
}

// The text is read as a user-dirs.dirs file. A quoted XDG_DESKTOP_DIR has $HOME replaced and a
// trailing slash and CR dropped, and an absolute value is kept as is. A commented line, a relative
// value or an unquoted value leaves the default of home + "/Desktop".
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
  // The old value, or its absence, is recorded before each change, and a null value unsets the
  // variable; setting one name twice records it twice.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Restoring in reverse order means that when a name was set twice, its first recorded value,
  // from before this object, is the last one put back.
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
  // One desktop setting under the home's default config folder, and another under a config folder
  // that XDG_CONFIG_HOME can name.
  sandbox.File("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
  sandbox.File("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
  {
    ScopedEnv env;
    // The trailing slash on HOME is dropped. With both XDG variables unset, the defaults are
    // .local/share under the home and .config there for user-dirs.dirs.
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
    // Absolute XDG values are used: applications goes under the data folder, and the desktop comes
    // from config/user-dirs.dirs.
    env.Set("XDG_DATA_HOME", sandbox.Path("data").c_str());
    env.Set("XDG_CONFIG_HOME", sandbox.Path("config").c_str());
    const UserFolders folders = UserFoldersFromEnvironment();
    EXPECT_EQ(folders.applications, sandbox.Path("data/applications"));
    EXPECT_EQ(folders.desktop, "/srv/desk");
  }
  {
    ScopedEnv env;  // relative values are not used
    env.Set("HOME", sandbox.Path("home").c_str());
    // Relative XDG values fall back to the defaults under the home, as in the first block.
    env.Set("XDG_DATA_HOME", "data");
    env.Set("XDG_CONFIG_HOME", "config");
    const UserFolders folders = UserFoldersFromEnvironment();
    EXPECT_EQ(folders.applications, sandbox.Path("home/.local/share/applications"));
    EXPECT_EQ(folders.desktop, sandbox.Path("home/桌面"));
  }
  {
    // A home written through a link and "..": the folders below it are where the kernel's
    // lookup ends, and the folder holding that home is guarded.
    sandbox.Folder("data/store/x");
    sandbox.Folder("data/store/u");
    sandbox.Link("data/l", sandbox.Path("data/store/x"));
    // data/store is made to look like an installation so that only the home guard can refuse it.
    sandbox.File("data/store/uninstall.ini", "[Info]\r\n");
    sandbox.File("data/store/config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    ScopedEnv env;
    // HOME resolves to data/store/u, which has no .config, so the desktop is the default Desktop
    // under the resolved home.
    env.Set("HOME", sandbox.Path("data/l/../u").c_str());
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    UserFolders folders = UserFoldersFromEnvironment();
    EXPECT_EQ(folders.applications, sandbox.Path("data/store/u/.local/share/applications"));
    EXPECT_EQ(folders.desktop, sandbox.Path("data/store/u/Desktop"));
    // data/store holds the resolved home, so planning to remove it is refused.
    EXPECT_EQ(MakeUninstallPlan({sandbox.Path("data/store")}, folders).refusal, UninstallRefusal::kProtectedFolder);
    // XDG values written through the same link resolve to data/store/share and data/store/config,
    // and the desktop line there expands $HOME to the resolved home.
    env.Set("XDG_DATA_HOME", sandbox.Path("data/l/../share").c_str());
    env.Set("XDG_CONFIG_HOME", sandbox.Path("data/l/../config/").c_str());
    folders = UserFoldersFromEnvironment();
    EXPECT_EQ(folders.applications, sandbox.Path("data/store/share/applications"));
    EXPECT_EQ(folders.desktop, sandbox.Path("data/store/u/桌面"));
    // A ".." out of a folder that is not there: the kernel cannot follow it, nor is it guessed at.
    env.Set("XDG_DATA_HOME", sandbox.Path("missing/../share").c_str());
    // The unresolvable data folder leaves applications empty rather than a guessed path.
    EXPECT_TRUE(UserFoldersFromEnvironment().applications.empty());
  }
  // The home of the password database stands beside a HOME that names another folder.
  const passwd* account = ::getpwuid(::getuid());
  if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/') {
    // The expected value is normalised and stripped of trailing slashes, in the same form the
    // folders take.
    std::string account_home = std::filesystem::path(account->pw_dir).lexically_normal().string();
    while (account_home.size() > 1 && account_home.back() == '/') account_home.pop_back();
    {
      ScopedEnv env;
      env.Set("HOME", sandbox.Path("home").c_str());
      // With HOME naming another folder, the account's home is reported beside it.
      EXPECT_EQ(UserFoldersFromEnvironment().account_home, account_home);
    }
    {
      ScopedEnv env;
      env.Set("HOME", nullptr);
      // Without HOME, the account's home becomes the home, and account_home stays empty.
      const UserFolders folders = UserFoldersFromEnvironment();
      EXPECT_EQ(folders.home, account_home);
      EXPECT_TRUE(folders.account_home.empty());
    }
  }
}

}  // namespace
}  // namespace vantorel
