#include "platform/ui/qt_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_filter.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/text.h"
#include "tests/support/test_folder.h"
#include "tests/support/ui/event_loops.h"

namespace vantorel {
namespace {

TEST(QtServicesAlert, TheAttentionSignalCanBeTakenBack) {
  // StopAlert reaches QWindow's own alert-clearing slot by name: it must still be there.
  EXPECT_GE(QWindow::staticMetaObject.indexOfMethod("_q_clearAlert()"), 0);
  QtServices services;
  services.Alert();  // no owner yet: nothing to signal
  services.StopAlert();
  QWidget owner;
  owner.show();
  services.SetOwner(&owner);
  services.Alert();
  services.StopAlert();
  services.StopAlert();  // twice is harmless
  services.SetOwner(nullptr);
}

// Watches the message boxes shown while it lives: their owner, and whether they were raised
// once shown; answers each with its Escape button.
class MessageBoxWatcher : public QObject {
 public:
  MessageBoxWatcher() { qApp->installEventFilter(this); }
  ~MessageBoxWatcher() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr) return false;
    if (event->type() == QEvent::Show) {
      owners.push_back(box->parentWidget());
      raised_after_show.push_back(false);
      QTimer::singleShot(0, box, [box] { box->reject(); });
    } else if (event->type() == QEvent::ZOrderChange && box->isVisible() && !raised_after_show.empty()) {
      raised_after_show.back() = true;
    }
    return false;
  }
  std::vector<QWidget*> owners;
  std::vector<bool> raised_after_show;
};

// A box belongs to the window the user works in, a secondary window asking its own question
// included, and comes up above it; with no window active, to the main window.
TEST(QtServicesMessageBox, OpensOverTheActiveWindowAndIsRaised) {
  QWidget main, secondary;
  main.show();
  secondary.show();
  QtServices services;
  services.SetOwner(&main);
  for (const auto& [active, owner] : {std::pair<QWidget*, QWidget*>{&secondary, &secondary},
                                      std::pair<QWidget*, QWidget*>{&main, &main},
                                      std::pair<QWidget*, QWidget*>{nullptr, &main}}) {
    SCOPED_TRACE(active == &secondary ? "secondary active" : active == &main ? "main active" : "none active");
    QApplication::setActiveWindow(active);
    MessageBoxWatcher watcher;
    MessageRequest request;
    request.text = "Close?";
    request.buttons = MsgButtons::YesNo;
    EXPECT_EQ(services.MessageBox(request), MsgResult::No);
    ASSERT_EQ(watcher.owners.size(), 1u);
    EXPECT_EQ(watcher.owners[0], owner);
    EXPECT_TRUE(watcher.raised_after_show[0]);
  }
  services.SetOwner(nullptr);
}

// A folder that stands in for PATH, holding a stand-in opener or none at all.
class QtServicesOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("opener");
    ASSERT_FALSE(folder_.empty());
    const char* path = std::getenv("PATH");
    old_path_ = path != nullptr ? path : "";
    setenv("PATH", folder_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    RemoveTestFolder(folder_);
  }
  // An opener that writes down its argument, waits until the test lets it go, and exits with `code`.
  void PutOpener(int code) const {
    const std::string script = folder_ + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << folder_ << "/arg'\n"
                          << "while [ ! -e '" << folder_ << "/gate' ]; do sleep 0.02; done\nexit " << code << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  std::string folder_;
  std::string old_path_;
};

TEST_F(QtServicesOpenerTest, NoOpenerReportsAtOnce) {
  QtServices services;
  std::optional<bool> opened;
  services.OpenFileReporting(folder_ + "/ReadMe.txt", [&](bool ok) { opened = ok; });
  ASSERT_TRUE(opened.has_value());
  EXPECT_FALSE(*opened);
}

// The opener's exit status decides; the call returns while the opener still runs.
TEST_F(QtServicesOpenerTest, TheOpenersExitStatusIsReportedLater) {
  const std::string document = folder_ + "/a 'b' $c.txt";  // one argument, never a shell string
  for (const auto& [code, expected] : {std::pair{0, true}, std::pair{3, false}, std::pair{4, false}}) {
    SCOPED_TRACE(code);
    PutOpener(code);
    RemoveFile(folder_ + "/gate");
    RemoveFile(folder_ + "/arg");
    QtServices services;
    std::optional<bool> opened;
    services.OpenFileReporting(document, [&](bool ok) { opened = ok; });
    EXPECT_FALSE(opened.has_value());  // held at the gate
    ASSERT_TRUE(WaitUntil([&] { return FileExists(folder_ + "/arg"); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened.has_value());
    ASSERT_TRUE(WriteFileAtomic(folder_ + "/gate", ""));
    ASSERT_TRUE(WaitUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(*opened, expected);
    EXPECT_EQ(ReadWholeFile(folder_ + "/arg").value_or(""), document);
  }
}

// Answers each file dialog with Cancel once shown, keeping the entries of its type list and the
// filters it filters by.
class FileDialogWatcher : public QObject {
 public:
  FileDialogWatcher() { qApp->installEventFilter(this); }
  ~FileDialogWatcher() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (dialog == nullptr || event->type() != QEvent::Show) return false;
    shown.clear();
    if (const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      for (int i = 0; i < types->count(); ++i) shown.push_back(types->itemText(i).toStdString());
    }
    filters.clear();
    for (const QString& filter : dialog->nameFilters()) filters.push_back(filter.toStdString());
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    return false;
  }
  std::vector<std::string> shown;
  std::vector<std::string> filters;
};

// The descriptions of a "description|patterns|..." text, in order.
std::vector<std::string> DescriptionsOf(const std::string& pairs) {
  const std::vector<std::string> parts = SplitText(pairs, "|");
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back(parts[i]);
  return out;
}

// Every dialog's type list shows each description once, as the language writes it, whether it
// carries its patterns ("PNG picture (*.png)") or not; the dialog still filters by the patterns.
TEST(QtServicesFileDialog, TypesAreShownAsTheLanguageWritesThem) {
  const std::string english = std::string(VANTOREL_SOURCE_DIR) + "/assets/Language/English.lang";
  ASSERT_TRUE(FileExists(english));
  // The built-in texts as the open dialog, the captures, the cyclone information window and the
  // automatic update hold them.
  const struct {
    const char* key;
    const char* built_in;
    bool open;
  } dialogs[] = {
      {"main.open_file.filter",
       "所有路径文件（*.dat;*.txt;*.fst;*.tcl;*.log;*.rad）|*.dat;*.txt;*.fst;*.tcl;*.log;*.rad|"
       "ATCF最佳路径文件（*.dat;*.txt）|*.dat;*.txt|ATCF路径预报文件（*.fst）|*.fst|"
       "XWR最佳路径文件（*.tcl）|*.tcl|XWR路径预报文件（*.log）|*.log|XWR风圈数据文件（*.rad）|*.rad|",
       true},
      {"main.unit.catch_track.filter", "PNG图片（24位）|*.png|", false},
      {"info.unit.save_image.filter", "PNG 无损压缩图片（*.png）|*.png|", false},
      {"auto.unit.save_images.filter", "PNG 图片（*.png）|*.png|", false},
  };
  QtServices services;
  for (const auto& dialog : dialogs) {
    const std::string from_file = IniRead(english, "language", dialog.key, "");
    ASSERT_FALSE(from_file.empty()) << dialog.key;
    for (const std::string& pairs : {std::string(dialog.built_in), from_file}) {
      SCOPED_TRACE(pairs);
      FileDialogWatcher watcher;
      FileDialogRequest request;
      request.filter = DialogFilterFromPairs(pairs);
      request.multi_select = dialog.open;
      if (dialog.open) {
        EXPECT_TRUE(services.OpenFileDialog(request).empty());
      } else {
        EXPECT_FALSE(services.SaveFileDialog(request).has_value());
      }
      EXPECT_EQ(watcher.shown, DescriptionsOf(pairs));
      EXPECT_EQ(watcher.filters, SplitText(request.filter, ";;"));
    }
  }
}

}  // namespace
}  // namespace vantorel
