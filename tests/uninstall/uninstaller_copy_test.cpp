// The launcher's copy of the uninstaller: written privately, started for the installation
// folder with an argument vector, and gone again afterwards.
#include "uninstall/uninstaller_copy.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "tests/uninstall/uninstall_sandbox.h"

namespace vantorel {
namespace {

// Views the string's bytes as the unsigned span that WriteUninstallerCopy takes; the span points
// into `text`, so the string must outlive the call.
std::span<const unsigned char> Bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// A stand-in for the uninstaller: writes its argument count, its arguments, its working folder
// and whether the variable LD_LIBRARY_PATH is set into the file named by $OUT.
const std::string kScript =
    "#!/bin/sh\n"
    "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; pwd; echo \"${LD_LIBRARY_PATH-unset}\"; } > \"$OUT.part\"\n"
    "mv \"$OUT.part\" \"$OUT\"\n";

// Waits for a file the started program writes (it runs on its own; nothing waits for it).
std::optional<std::string> AwaitFile(const std::string& path) {
  // Polls up to 3000 times with 10 ms sleeps, so the started program has about 30 seconds to write
  // its output before the wait gives up with nullopt.
  for (int i = 0; i < 3000; ++i) {
    // The script writes "$OUT.part" and then renames it, so a read that succeeds here sees the
    // whole output, not a partly written file.
    if (std::optional<std::string> text = ReadWholeFile(path)) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

TEST(UninstallerCopyTest, WrittenUnchangedIntoAPrivateFolder) {
  UninstallSandbox sandbox;
  const std::string base = sandbox.Folder("tmp");
  std::string bytes(3 << 20, '\0');  // more than one piece of the write
  // The fill changes from byte to byte, so a dropped, doubled or reordered piece of the write
  // would make the read-back comparison below fail.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  const std::optional<UninstallerCopy> copy = WriteUninstallerCopy(Bytes(bytes), base);
  ASSERT_TRUE(copy);
  EXPECT_EQ(std::filesystem::path(copy->folder).parent_path().string(), base);
  EXPECT_TRUE(std::filesystem::path(copy->folder).filename().string().starts_with("uninstall-vantorel-"));
  EXPECT_EQ(copy->program, copy->folder + "/Uninstaller");
  struct stat st {};
  ASSERT_EQ(::stat(copy->folder.c_str(), &st), 0);
  // Masking with 07777 keeps only the permission, setuid, setgid and sticky bits, so 0700 means
  // owner-only access with no extra flags.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat(copy->program.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(ReadWholeFile(copy->program), bytes);
  RemoveUninstallerCopy(*copy);
  // An empty base shows that removal took both the program and its private folder.
  EXPECT_TRUE(UninstallSandbox::Listing(base).empty());

  // A cancel flag already set before the call makes the write fail. Neither this failure nor the
  // one for a missing base may leave anything in base.
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(WriteUninstallerCopy(Bytes(bytes), base, &cancel));
  EXPECT_FALSE(WriteUninstallerCopy(Bytes(bytes), sandbox.Path("missing")));
  EXPECT_TRUE(UninstallSandbox::Listing(base).empty());
}

TEST(UninstallerCopyTest, StartedWithTheFolderAsItsOnlyArgumentBlanksAndAll) {
  UninstallSandbox sandbox;
  const std::string base = sandbox.Folder("tmp");
  // The name holds a blank, both kinds of quotes and a $, so any shell word-splitting or expansion
  // would change it. The expected output needs it to arrive as one unchanged argument.
  const std::string install = sandbox.Folder("Program Files/Vantorel \"2\" 'x' $HOME");
  const std::optional<UninstallerCopy> copy = WriteUninstallerCopy(Bytes(kScript), base);
  ASSERT_TRUE(copy);
  const std::string out = sandbox.Path("out.txt");
  const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "OUT=" + out, "LD_LIBRARY_PATH=" + install + "/lib"};
  const char* raw[] = {env[0].c_str(), env[1].c_str(), env[2].c_str(), nullptr};
  // CopyEnvironment drops LD_LIBRARY_PATH because its only entry lies inside install; the script's
  // last line therefore prints "unset".
  ASSERT_TRUE(StartUninstallerCopy(*copy, install, CopyEnvironment(raw, install)));
  EXPECT_EQ(AwaitFile(out), "1\n" + install + "\n/\nunset\n");
  RemoveUninstallerCopy(*copy);
}

TEST(UninstallerCopyTest, TwoLaunchersAtOnceUseTwoCopies) {
  UninstallSandbox sandbox;
  const std::string base = sandbox.Folder("tmp");
  // Each thread writes only its own index of these arrays, and the joins happen before the main
  // thread reads them.
  std::optional<UninstallerCopy> copies[2];
  bool started[2] = {false, false};
  std::vector<std::thread> launchers;
  for (int i = 0; i < 2; ++i) {
    launchers.emplace_back([&, i] {
      const std::string install = sandbox.Path("install " + std::to_string(i));
      copies[i] = WriteUninstallerCopy(Bytes(kScript), base);
      if (copies[i])
        started[i] = StartUninstallerCopy(*copies[i], install, {"PATH=/usr/bin:/bin", "OUT=" + install + ".out"});
    });
  }
  for (std::thread& t : launchers) t.join();
  ASSERT_TRUE(copies[0] && copies[1]);
  // Different folders show that two writes into the same base at the same time do not share one
  // copy.
  EXPECT_NE(copies[0]->folder, copies[1]->folder);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(started[i]);
    const std::string install = sandbox.Path("install " + std::to_string(i));
    EXPECT_EQ(AwaitFile(install + ".out"), "1\n" + install + "\n/\nunset\n");
    RemoveUninstallerCopy(*copies[i]);
  }
  EXPECT_TRUE(UninstallSandbox::Listing(base).empty());
}

TEST(UninstallerCopyTest, ACopyThatCannotRunIsReported) {
  UninstallSandbox sandbox;
  const std::optional<UninstallerCopy> copy = WriteUninstallerCopy(Bytes("not a program"), sandbox.Folder("tmp"));
  ASSERT_TRUE(copy);
  // The bytes are not an executable program, so the start must report false. After removal the
  // same call fails because the file is gone.
  EXPECT_FALSE(StartUninstallerCopy(*copy, sandbox.Root(), {}));
  RemoveUninstallerCopy(*copy);
  EXPECT_FALSE(StartUninstallerCopy(*copy, sandbox.Root(), {}));  // gone
}

TEST(UninstallerCopyTest, EnvironmentLoadsNothingFromTheInstallation) {
  UninstallSandbox sandbox;
  const std::string install = sandbox.Folder("Vantorel");
  // Loading paths reached through this link resolve into install and are filtered like direct
  // ones.
  const std::string link = sandbox.Link("Vantorel link", install);
  const std::string other = sandbox.Folder("other");
  // A loop of links cannot be told to lie outside: it is dropped.
  const std::string loop = sandbox.Link("loop1", sandbox.Path("loop2"));
  sandbox.Link("loop2", loop);
  const std::vector<std::string> env = {
      "PATH=" + install + ":/usr/bin",  // not a loading path: passes
      "HOME=" + install,
      "LD_LIBRARY_PATH=" + install + "/lib:" + other + ":relative::" + link + "/lib:" + install + "2:" + loop + "/lib",
      "LD_PRELOAD=" + install + "/a.so " + other + "/b.so",
      "QT_PLUGIN_PATH=" + install + "/plugins",
      "QT_QPA_PLATFORM_PLUGIN_PATH=" + other,
      "FONTCONFIG_FILE=" + install + "/fonts.conf",
      "FONTCONFIG_PATH=" + other + "/fonts",
      "GCONV_PATH=" + install,
      "EMPTY=",
      "NOEQUALS",
  };
  std::vector<const char*> raw;
  for (const std::string& e : env) raw.push_back(e.c_str());
  raw.push_back(nullptr);
  // LD_LIBRARY_PATH keeps only other and install+"2", a sibling that shares just a name prefix. It
  // drops install/lib, "relative", the empty entry, link/lib and the looping link. LD_PRELOAD is
  // split on blanks. Variables whose only values lie inside are removed whole. PATH and HOME pass
  // although they point inside, and EMPTY= and NOEQUALS pass unchanged, all in their original
  // order.
  EXPECT_EQ(CopyEnvironment(raw.data(), install),
            (std::vector<std::string>{"PATH=" + install + ":/usr/bin", "HOME=" + install,
                                      "LD_LIBRARY_PATH=" + other + ":" + install + "2", "LD_PRELOAD=" + other + "/b.so",
                                      "QT_QPA_PLATFORM_PLUGIN_PATH=" + other, "FONTCONFIG_PATH=" + other + "/fonts",
                                      "EMPTY=", "NOEQUALS"}));
  // A null environment yields an empty vector.
  EXPECT_TRUE(CopyEnvironment(nullptr, install).empty());
  // Everything lies inside "/".
  const char* from_root[] = {"LD_LIBRARY_PATH=/x/lib:/usr/lib", "PATH=/usr/bin", nullptr};
  // With "/" as the installation, every absolute loading path lies inside, so LD_LIBRARY_PATH
  // vanishes even though it names /usr/lib.
  EXPECT_EQ(CopyEnvironment(from_root, "/"), (std::vector<std::string>{"PATH=/usr/bin"}));
}

TEST(UninstallerCopyTest, TheCopyRemovesItselfButNothingElse) {
  UninstallSandbox sandbox;
  const std::string base = sandbox.Folder("tmp");
  std::optional<UninstallerCopy> copy = WriteUninstallerCopy(Bytes("x"), base);
  ASSERT_TRUE(copy);
  // Given the program path, this removes the program and its folder when that folder holds nothing
  // else.
  EXPECT_TRUE(RemoveOwnUninstallerCopy(copy->program));
  EXPECT_TRUE(UninstallSandbox::Listing(base).empty());

  copy = WriteUninstallerCopy(Bytes("x"), base);
  ASSERT_TRUE(copy);
  // A second file in the copy's folder is what must make the removal refuse.
  sandbox.File("tmp/" + std::filesystem::path(copy->folder).filename().string() + "/other.txt");
  EXPECT_FALSE(RemoveOwnUninstallerCopy(copy->program));  // a folder with more in it is not the launcher's
  EXPECT_TRUE(UninstallSandbox::Exists(copy->program));

  const std::string installed = sandbox.File("Vantorel/Uninstaller");
  // The three refusals cover a file whose folder is not named like a copy, a file not named
  // "Uninstaller" inside a folder that is, and an empty path.
  EXPECT_FALSE(RemoveOwnUninstallerCopy(installed));  // not in a copy's folder
  const std::string renamed = sandbox.File("tmp/uninstall-vantorel-abc/Other");
  EXPECT_FALSE(RemoveOwnUninstallerCopy(renamed));
  EXPECT_FALSE(RemoveOwnUninstallerCopy(""));
  EXPECT_TRUE(UninstallSandbox::Exists(installed));
  EXPECT_TRUE(UninstallSandbox::Exists(renamed));
}

TEST(UninstallerCopyTest, TheCopyGoesOutsideTheInstallation) {
  UninstallSandbox sandbox;
  const std::string install = sandbox.Folder("Vantorel");
  const std::string inside = sandbox.Folder("Vantorel/tmp");
  const std::string outside = sandbox.Folder("tmp");
  // TMPDIR is saved so it can be restored at the end; failed EXPECTs do not return early, so the
  // restore always runs.
  const char* old = std::getenv("TMPDIR");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TMPDIR", outside.c_str(), 1);
  // A TMPDIR outside the installation is used as the base unchanged.
  EXPECT_EQ(CopyBaseFolder(install), outside);
  EXPECT_EQ(CopyBaseFolder("/"), "/tmp");  // every folder is inside "/"
  ::setenv("TMPDIR", inside.c_str(), 1);
  // A TMPDIR inside the installation, a relative one and a missing one each fall back to "/tmp".
  EXPECT_EQ(CopyBaseFolder(install), "/tmp");
  ::setenv("TMPDIR", "relative", 1);
  EXPECT_EQ(CopyBaseFolder(install), "/tmp");
  ::setenv("TMPDIR", sandbox.Path("missing").c_str(), 1);
  EXPECT_EQ(CopyBaseFolder(install), "/tmp");
  if (saved)
    ::setenv("TMPDIR", saved->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace vantorel
