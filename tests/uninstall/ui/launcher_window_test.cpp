// The launcher window on real widgets: its layout, the start of the copy for a folder with
// blanks, the failure box and Cancel, with nothing left in the temporary folder.
#include "uninstall/ui/launcher_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <functional>
#include <string>

#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "tests/support/ui/event_loops.h"
#include "tests/uninstall/uninstall_sandbox.h"

namespace vantorel {
namespace {

std::span<const unsigned char> Bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

class LauncherWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = sandbox_.Folder("tmp");
    install_ = sandbox_.Folder("Program Files/Vantorel 台风");
  }

  ScriptedServices services_;
  ScopedServices scoped_{&services_};
  UninstallSandbox sandbox_;
  std::string base_;
  std::string install_;
};

TEST_F(LauncherWindowTest, StartsTheCopyForTheFolderAndCloses) {
  // Stands in for the uninstaller: writes its only argument next to the installation and
  // removes its own copy, as the uninstaller does.
  const std::string out = sandbox_.Path("argument.txt");
  const std::string script = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + ".part'\nmv '" + out + ".part' '" +
                             out + "'\nrm -r \"$(dirname \"$0\")\"\n";
  LauncherWindow window(Bytes(script));
  window.SetInstallFolder(install_);
  window.SetCopyBaseFolder(base_);
  EXPECT_EQ(window.MessageLabel()->text(), QStringLiteral("正在初始化，请稍后 .."));
  EXPECT_EQ(window.CancelButton()->text(), QStringLiteral("取消"));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  window.show();
  window.OnLauncherWindowCreated();
  EXPECT_EQ(window.size(), QSize(320, 32));
  EXPECT_EQ(window.MessageLabel()->geometry(), QRect(0, 0, 256, 32));
  EXPECT_EQ(window.CancelButton()->geometry(), QRect(256, 0, 64, 32));
  ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
  EXPECT_FALSE(window.WorkerRunning());
  EXPECT_EQ(services_.CountOf("message"), 0u);
  ASSERT_TRUE(WaitUntil([&] { return FileExists(out); }));
  EXPECT_EQ(ReadWholeFile(out), "1|" + install_);
  ASSERT_TRUE(WaitUntil([&] { return UninstallSandbox::Listing(base_).empty(); }));
}

TEST_F(LauncherWindowTest, ACopyThatCannotStartShowsTheBoxAndLeavesNothing) {
  const std::string bytes = "this is no program";  // outlives the window, as the carried bytes do
  LauncherWindow window(Bytes(bytes));
  window.SetInstallFolder(install_);
  window.SetCopyBaseFolder(base_);
  window.show();
  window.OnLauncherWindowCreated();
  ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
  const auto boxes = services_.CallsOf("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "卸载程序启动失败！");
  EXPECT_EQ(boxes[0].caption, "卸载失败");
  EXPECT_EQ(boxes[0].icon, MsgIcon::Error);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(UninstallSandbox::Listing(base_).empty());
}

TEST_F(LauncherWindowTest, CancelEndsAtOnceWithoutABox) {
  // A big copy that cannot run: whenever the cancel comes, nothing is started or left.
  const std::string bytes(32 << 20, 'x');
  LauncherWindow window(Bytes(bytes));
  window.SetInstallFolder(install_);
  window.SetCopyBaseFolder(base_);
  window.show();
  window.OnLauncherWindowCreated();
  window.CancelButton()->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.WorkerRunning());
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_TRUE(UninstallSandbox::Listing(base_).empty());
}

}  // namespace
}  // namespace vantorel
