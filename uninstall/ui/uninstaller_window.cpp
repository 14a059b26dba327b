#include "uninstall/ui/uninstaller_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>

#include "platform/services.h"
#include "platform/ui/qt_text.h"
#include "state/ui/window_sizing.h"

namespace vantorel {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* label = new QLabel(text, parent);
  // Paths are shown as they are, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(x, y, w, h);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(x, y, w, h);
  return button;
}

// The wizard's big lines; the face comes from the system, the program's own font
// configuration goes with the installation.
QFont KaiFont() {
  QFont font;
  font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                    QStringLiteral("AR PL UKai TW")});
  font.setPointSize(15);
  return font;
}

// Hands the worker's window changes to the user-interface thread.
class WindowSink : public UninstallSink {
 public:
  WindowSink(UninstallerWindow* window, const std::atomic<bool>* cancel) : window_(window), cancel_(cancel) {}

  void SetStatus(const std::string& text) override {
    Post([w = window_, t = Q(text)] { w->ApplyStatus(t); });
  }
  void SetDetail(const std::string& text) override {
    Post([w = window_, t = Q(text)] { w->ApplyDetail(t); });
  }
  void SetSearchTimer(bool running) override {
    Post([w = window_, running] { w->ApplySearchTimer(running); });
  }
  void SetProgressMaximum(int maximum) override {
    Post([w = window_, maximum] { w->ApplyProgressMaximum(maximum); });
  }
  void AdvanceProgress() override {
    Post([w = window_] { w->ApplyAdvance(); });
  }
  void ShowMenuGroupResult(const std::string& text) override {
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    Post([text, closed] {
      ShowMessage(text, "信息：", MsgButtons::Ok, MsgIcon::None);
      closed->set_value();
    });
    // The window may go meanwhile: the call is then dropped and the cancel flag is set.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      if (cancel_->load()) return;
    }
  }
  void Finish(const std::vector<std::string>& failed_paths) override {
    Post([w = window_, failed_paths] { w->ApplyFinish(failed_paths); });
  }

 private:
  void Post(std::function<void()> call) { QMetaObject::invokeMethod(window_, std::move(call), Qt::QueuedConnection); }

  UninstallerWindow* window_;
  const std::atomic<bool>* cancel_;
};

}  // namespace

UninstallerWindow::UninstallerWindow() : QWidget(nullptr, Qt::Window) {
  setWindowTitle(QStringLiteral("卸载向导"));
  resize(320, 240);

  // The wizard's steps are the pages of a tab control whose tabs are never shown.
  选择夹1 = new QTabWidget(this);
  选择夹1->setGeometry(0, 0, 320, 256);
  选择夹1->setDocumentMode(true);
  选择夹1->tabBar()->hide();

  auto* confirm = new QWidget();
  标签1 = MakeLabel(confirm, QStringLiteral("您确定要卸载此程序吗？"), 0, 0, 320, 200);
  标签1->setFont(KaiFont());
  标签1->setAlignment(Qt::AlignCenter);
  按钮1 = MakeButton(confirm, QStringLiteral("&Y.确定"), 216, 200, 80, 32);
  按钮2 = MakeButton(confirm, QStringLiteral("&C.取消"), 16, 200, 80, 32);
  选择夹1->addTab(confirm, QString());

  auto* progress = new QWidget();
  标签2 = MakeLabel(progress, QStringLiteral("正在卸载，请稍后 .."), 0, 0, 320, 16);
  分组框1 = new QGroupBox(QStringLiteral("卸载进度"), progress);
  分组框1->setGeometry(0, 16, 320, 224);
  标签3 = MakeLabel(分组框1, QStringLiteral("卸载即将开始 .."), 8, 48, 304, 16);
  进度条1 = new QProgressBar(分组框1);
  进度条1->setGeometry(8, 64, 304, 24);
  进度条1->setRange(0, 1);
  进度条1->setValue(0);
  标签5 = MakeLabel(分组框1, QString(), 8, 88, 304, 16);
  标签4 = MakeLabel(分组框1, QStringLiteral("卸载过程中请不要关闭程序"), 8, 200, 304, 16);
  选择夹1->addTab(progress, QString());

  auto* report = new QWidget();
  标签9 = MakeLabel(report, QStringLiteral("部分文件未能被删除。"), 0, 0, 320, 16);
  分组框2 = new QGroupBox(QStringLiteral("卸载报告"), report);
  分组框2->setGeometry(0, 16, 320, 224);
  标签7 = MakeLabel(分组框2, QStringLiteral("卸载已结束。"), 8, 16, 304, 16);
  标签8 = MakeLabel(分组框2, QStringLiteral("以下文件未能被删除（&L）："), 8, 32, 304, 16);
  列表框1 = new QListWidget(分组框2);
  列表框1->setGeometry(8, 48, 304, 128);
  标签8->setBuddy(列表框1);
  标签10 = MakeLabel(分组框2, QString(), 8, 192, 200, 16);
  // Lies over the list: it must not take the list's clicks.
  标签6 = MakeLabel(分组框2, QString(), 8, 80, 304, 16);
  标签6->setAttribute(Qt::WA_TransparentForMouseEvents);
  按钮3 = MakeButton(分组框2, QStringLiteral("&N.下一步"), 216, 184, 80, 32);
  选择夹1->addTab(report, QString());

  auto* finish = new QWidget();
  标签11 = MakeLabel(finish, QStringLiteral("卸载结束。"), 0, 0, 320, 16);
  标签12 = MakeLabel(finish, QStringLiteral("感谢您的使用！"), 0, 72, 320, 80);
  标签12->setFont(KaiFont());
  标签12->setAlignment(Qt::AlignCenter);
  按钮4 = MakeButton(finish, QStringLiteral("&O.确定"), 216, 200, 80, 32);
  选择夹1->addTab(finish, QString());

  时钟1 = new QTimer(this);
  时钟1->setInterval(20);

  connect(按钮1, &QPushButton::clicked, this, &UninstallerWindow::OnStartClicked);
  connect(按钮2, &QPushButton::clicked, this, &UninstallerWindow::OnCancelClicked);
  connect(按钮3, &QPushButton::clicked, this, &UninstallerWindow::OnNextClicked);
  connect(按钮4, &QPushButton::clicked, this, &UninstallerWindow::OnDoneClicked);
  connect(列表框1, &QListWidget::itemDoubleClicked, this, &UninstallerWindow::OnListDoubleClicked);
  connect(时钟1, &QTimer::timeout, this, &UninstallerWindow::OnSearchTimerTick);
}

UninstallerWindow::~UninstallerWindow() { StopWorker(); }

bool UninstallerWindow::OnUninstallerWindowCreated(const std::vector<std::string>& arguments, const UserFolders& user) {
  SizeAndCentreWindow(this, 320, 240);
  const PlanResult result = MakeUninstallPlan(arguments, user);
  if (result.refusal != UninstallRefusal::kNone) {
    ShowMessage(RefusalText(result.refusal), kUninstallFailedCaption, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  plan_ = result.plan;
  if (unattended_) QMetaObject::invokeMethod(this, &UninstallerWindow::OnStartClicked, Qt::QueuedConnection);
  return true;
}

void UninstallerWindow::OnStartClicked() {
  if (worker_.joinable() || plan_.install_folder.empty()) return;
  选择夹1->setCurrentIndex(kProgressPage);
  cancel_ = false;
  sink_ = std::make_unique<WindowSink>(this, &cancel_);
  worker_ = std::thread([this] { RunUninstall(plan_, *sink_, counters_, veto_, &cancel_); });
}

void UninstallerWindow::OnCancelClicked() { close(); }

void UninstallerWindow::OnNextClicked() { 选择夹1->setCurrentIndex(kFinishPage); }

void UninstallerWindow::OnDoneClicked() { close(); }

void UninstallerWindow::OnListDoubleClicked() {
  const QListWidgetItem* item = 列表框1->currentItem();
  if (item == nullptr || !item->isSelected()) return;
  ShowMessage(item->text().toStdString(), "信息：", MsgButtons::Ok, MsgIcon::None);
}

void UninstallerWindow::OnSearchTimerTick() {
  const QString text = Q(SearchCounterText(counters_));
  if (标签5->text() != text) 标签5->setText(text);
}

int UninstallerWindow::CurrentPage() const { return 选择夹1->currentIndex(); }

void UninstallerWindow::ApplyStatus(const QString& text) { 标签3->setText(text); }

void UninstallerWindow::ApplyDetail(const QString& text) { 标签5->setText(text); }

void UninstallerWindow::ApplySearchTimer(bool running) {
  if (running) {
    时钟1->start();
  } else {
    时钟1->stop();
  }
}

void UninstallerWindow::ApplyProgressMaximum(int maximum) {
  进度条1->setRange(0, maximum);
  进度条1->setValue(0);
}

void UninstallerWindow::ApplyAdvance() { 进度条1->setValue(std::min(进度条1->value() + 1, 进度条1->maximum())); }

void UninstallerWindow::ApplyFinish(const std::vector<std::string>& failed_paths) {
  if (worker_.joinable()) worker_.join();  // its last act was to send this
  时钟1->stop();
  if (!failed_paths.empty()) {
    for (const std::string& path : failed_paths) 列表框1->addItem(Q(path));
    标签10->setText(Q(FailedCountText(failed_paths.size())));
    选择夹1->setCurrentIndex(kReportPage);
  } else {
    选择夹1->setCurrentIndex(kFinishPage);
  }
  if (unattended_) close();
}

void UninstallerWindow::closeEvent(QCloseEvent* event) {
  // The removal runs to its end: a half-removed installation is worse than a wait.
  if (CurrentPage() == kProgressPage) {
    event->ignore();
    return;
  }
  event->accept();
}

void UninstallerWindow::StopWorker() {
  if (!worker_.joinable()) return;
  cancel_ = true;
  worker_.join();
}

}  // namespace vantorel
