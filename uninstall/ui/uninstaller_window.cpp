/*
 * The uninstall wizard window, with four pages on a hidden tab bar, added in the order confirm,
 * progress, report and finish. OnUninstallerWindowCreated builds the plan or shows why it was
 * refused. Start, or a queued call when unattended, runs RunUninstall on a worker thread with a
 * WindowSink, which posts each status, progress and result change as a queued call so the widgets
 * change only on the user-interface thread. ApplyFinish joins the worker and picks the report or
 * finish page. Closing is refused while the progress page shows, and the destructor sets the
 * cancel flag and joins.
 */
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

// Plain-text label at fixed pixel coordinates; the parent owns it through Qt's parent-child
// ownership, so no caller deletes it.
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
  // Qt tries the families in list order and uses the first one it finds; when none is installed
  // its usual font matching picks a fallback.
  QFont font;
  font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                    QStringLiteral("AR PL UKai TW")});
  font.setPointSize(15);
  return font;
}

// Hands the worker's window changes to the user-interface thread.
class WindowSink : public UninstallSink {
 public:
  // Both the cancel flag and this sink are owned by the window, whose destructor joins the worker
  // before either goes.
  WindowSink(UninstallerWindow* window, const std::atomic<bool>* cancel) : window_(window), cancel_(cancel) {}

  void SetStatus(const std::string& text) override {
    // The lambda holds its own QString, so nothing in it refers to the worker's string once the
    // call is queued.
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
    // Shared so the posted call and this waiting thread each keep the promise alive; a call
    // dropped unrun frees it without setting it.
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
  // The path list is copied into the posted call, so the worker's vector may go before the call
  // runs.
  void Finish(const std::vector<std::string>& failed_paths) override {
    Post([w = window_, failed_paths] { w->ApplyFinish(failed_paths); });
  }

 private:
  // Queued: the call runs later from the window thread's event loop, and Qt drops it if the window
  // is destroyed first.
  void Post(std::function<void()> call) { QMetaObject::invokeMethod(window_, std::move(call), Qt::QueuedConnection); }

  UninstallerWindow* window_;
  const std::atomic<bool>* cancel_;
};

}  // namespace

UninstallerWindow::UninstallerWindow() : QWidget(nullptr, Qt::Window) {
  setWindowTitle(QStringLiteral("卸载向导"));
  resize(320, 240);

  // The wizard's steps are the pages of a tab control whose tabs are never shown.
  pages_ = new QTabWidget(this);
  pages_->setGeometry(0, 0, 320, 256);
  pages_->setDocumentMode(true);
  pages_->tabBar()->hide();

  auto* confirm = new QWidget();
  confirm_label_ = MakeLabel(confirm, QStringLiteral("您确定要卸载此程序吗？"), 0, 0, 320, 200);
  confirm_label_->setFont(KaiFont());
  confirm_label_->setAlignment(Qt::AlignCenter);
  start_button_ = MakeButton(confirm, QStringLiteral("&Y.确定"), 216, 200, 80, 32);
  cancel_button_ = MakeButton(confirm, QStringLiteral("&C.取消"), 16, 200, 80, 32);
  pages_->addTab(confirm, QString());

  auto* progress = new QWidget();
  progress_title_label_ = MakeLabel(progress, QStringLiteral("正在卸载，请稍后 .."), 0, 0, 320, 16);
  progress_box_ = new QGroupBox(QStringLiteral("卸载进度"), progress);
  progress_box_->setGeometry(0, 16, 320, 224);
  status_label_ = MakeLabel(progress_box_, QStringLiteral("卸载即将开始 .."), 8, 48, 304, 16);
  progress_bar_ = new QProgressBar(progress_box_);
  progress_bar_->setGeometry(8, 64, 304, 24);
  // A range of 0 to 1 shows an empty bar until ApplyProgressMaximum sets the real count; a 0 to 0
  // range would show Qt's busy indicator instead.
  progress_bar_->setRange(0, 1);
  progress_bar_->setValue(0);
  detail_label_ = MakeLabel(progress_box_, QString(), 8, 88, 304, 16);
  keep_open_label_ = MakeLabel(progress_box_, QStringLiteral("卸载过程中请不要关闭程序"), 8, 200, 304, 16);
  pages_->addTab(progress, QString());

  auto* report = new QWidget();
  report_title_label_ = MakeLabel(report, QStringLiteral("部分文件未能被删除。"), 0, 0, 320, 16);
  report_box_ = new QGroupBox(QStringLiteral("卸载报告"), report);
  report_box_->setGeometry(0, 16, 320, 224);
  report_ended_label_ = MakeLabel(report_box_, QStringLiteral("卸载已结束。"), 8, 16, 304, 16);
  failed_list_caption_ = MakeLabel(report_box_, QStringLiteral("以下文件未能被删除（&L）："), 8, 32, 304, 16);
  failed_list_ = new QListWidget(report_box_);
  failed_list_->setGeometry(8, 48, 304, 128);
  // The caption's &L mnemonic then moves focus to the list.
  failed_list_caption_->setBuddy(failed_list_);
  failed_count_label_ = MakeLabel(report_box_, QString(), 8, 192, 200, 16);
  // Lies over the list: it must not take the list's clicks.
  list_overlay_label_ = MakeLabel(report_box_, QString(), 8, 80, 304, 16);
  list_overlay_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  next_button_ = MakeButton(report_box_, QStringLiteral("&N.下一步"), 216, 184, 80, 32);
  pages_->addTab(report, QString());

  auto* finish = new QWidget();
  finish_title_label_ = MakeLabel(finish, QStringLiteral("卸载结束。"), 0, 0, 320, 16);
  thanks_label_ = MakeLabel(finish, QStringLiteral("感谢您的使用！"), 0, 72, 320, 80);
  thanks_label_->setFont(KaiFont());
  thanks_label_->setAlignment(Qt::AlignCenter);
  done_button_ = MakeButton(finish, QStringLiteral("&O.确定"), 216, 200, 80, 32);
  pages_->addTab(finish, QString());

  search_timer_ = new QTimer(this);
  // Each 20 ms tick copies the shared search counters into the detail line while the search runs.
  search_timer_->setInterval(20);

  connect(start_button_, &QPushButton::clicked, this, &UninstallerWindow::OnStartClicked);
  connect(cancel_button_, &QPushButton::clicked, this, &UninstallerWindow::OnCancelClicked);
  connect(next_button_, &QPushButton::clicked, this, &UninstallerWindow::OnNextClicked);
  connect(done_button_, &QPushButton::clicked, this, &UninstallerWindow::OnDoneClicked);
  connect(failed_list_, &QListWidget::itemDoubleClicked, this, &UninstallerWindow::OnListDoubleClicked);
  connect(search_timer_, &QTimer::timeout, this, &UninstallerWindow::OnSearchTimerTick);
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
  // Queued, so the start runs only once QApplication::exec is running, after the window has been
  // shown.
  if (unattended_) QMetaObject::invokeMethod(this, &UninstallerWindow::OnStartClicked, Qt::QueuedConnection);
  return true;
}

void UninstallerWindow::OnStartClicked() {
  // The worker stays joinable until ApplyFinish joins it, so a second click during a run starts no
  // second thread; without a plan nothing starts.
  if (worker_.joinable() || plan_.install_folder.empty()) return;
  pages_->setCurrentIndex(kProgressPage);
  cancel_ = false;
  // A fresh sink each run; because of the check above it is never replaced while a worker still
  // uses it.
  sink_ = std::make_unique<WindowSink>(this, &cancel_);
  // The thread captures this, so plan_, counters_ and veto_ must stay in place until it is joined.
  worker_ = std::thread([this] { RunUninstall(plan_, *sink_, counters_, veto_, &cancel_); });
}

void UninstallerWindow::OnCancelClicked() { close(); }

void UninstallerWindow::OnNextClicked() { pages_->setCurrentIndex(kFinishPage); }

void UninstallerWindow::OnDoneClicked() { close(); }

void UninstallerWindow::OnListDoubleClicked() {
  const QListWidgetItem* item = failed_list_->currentItem();
  if (item == nullptr || !item->isSelected()) return;
  ShowMessage(item->text().toStdString(), "信息：", MsgButtons::Ok, MsgIcon::None);
}

void UninstallerWindow::OnSearchTimerTick() {
  const QString text = Q(SearchCounterText(counters_));
  // Set only on change, so the label is not updated every 20 ms when the count stands still.
  if (detail_label_->text() != text) detail_label_->setText(text);
}

int UninstallerWindow::CurrentPage() const { return pages_->currentIndex(); }

void UninstallerWindow::ApplyStatus(const QString& text) { status_label_->setText(text); }

void UninstallerWindow::ApplyDetail(const QString& text) { detail_label_->setText(text); }

void UninstallerWindow::ApplySearchTimer(bool running) {
  if (running) {
    search_timer_->start();
  } else {
    search_timer_->stop();
  }
}

void UninstallerWindow::ApplyProgressMaximum(int maximum) {
  progress_bar_->setRange(0, maximum);
  progress_bar_->setValue(0);
}

void UninstallerWindow::ApplyAdvance() {
  // Clamped to the maximum: with a maximum of 3, a fourth advance leaves the bar at 3.
  progress_bar_->setValue(std::min(progress_bar_->value() + 1, progress_bar_->maximum()));
}

void UninstallerWindow::ApplyFinish(const std::vector<std::string>& failed_paths) {
  // Joining here cannot block for long: the worker posts this as its last act.
  if (worker_.joinable()) worker_.join();  // its last act was to send this
  search_timer_->stop();
  // Any path left over sends the user to the report, whose Next button then leads to the finish
  // page.
  if (!failed_paths.empty()) {
    for (const std::string& path : failed_paths) failed_list_->addItem(Q(path));
    failed_count_label_->setText(Q(FailedCountText(failed_paths.size())));
    pages_->setCurrentIndex(kReportPage);
  } else {
    pages_->setCurrentIndex(kFinishPage);
  }
  // By now the page is no longer the progress page, so closeEvent lets this close through.
  if (unattended_) close();
}

void UninstallerWindow::closeEvent(QCloseEvent* event) {
  // The removal runs to its end: a half-removed installation is worse than a wait.
  if (CurrentPage() == kProgressPage) {
    // The window's own close button is refused until ApplyFinish leaves the progress page.
    event->ignore();
    return;
  }
  event->accept();
}

void UninstallerWindow::StopWorker() {
  if (!worker_.joinable()) return;
  // The worker is expected to watch this flag and end early, so the destructor's join does not
  // wait for a whole removal.
  cancel_ = true;
  worker_.join();
}

}  // namespace vantorel
