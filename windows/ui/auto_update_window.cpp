#include "windows/ui/auto_update_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "online/remote_sources.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/ui/owned_window.h"
#include "state/ui/plain_label.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "state/ui/caption_fit.h"
#include "windows/auto_update_routines.h"
#include "windows/bdeck_routines.h"
#include "windows/draw/image_captures.h"
#include "windows/ui/bdeck_transfer_wait.h"

namespace vantorel {

namespace {

constexpr int kClientWidth = 392;
constexpr int kClientHeight = 272;
// The first cycle starts this soon after Start.
constexpr int kFirstTickMilliseconds = 2000;
// A tick that finds another drawing run on the map tries again this much later.
constexpr int kBusyRetryMilliseconds = 2000;

constexpr const char* kTitle = "自动更新行为设定";
constexpr const char* kNotStarted = "未开始";
constexpr const char* kDialogTitle = "设置输出图片路径";
constexpr const char* kDialogFilter = "PNG 图片（*.png）|*.png|";
constexpr const char* kExitConfirm = "关闭之后当前自定义配置将清除。\\n是否继续退出？";
constexpr const char* kExitTitle = "关闭自动更新窗口";
constexpr const char* kCannotExit = "任务正在执行中，暂时不能关闭当前功能。\\n请等待数据处理完成或单击“%s”来结束任务。";
constexpr const char* kIntervalRefused = "间隔时间必须在 0 到 35791 分钟之间。";
constexpr const char* kIntervalRefusedTitle = "间隔时间无效";

QPointer<AutoUpdateWindow>& Instance() {
  static QPointer<AutoUpdateWindow> window;
  return window;
}

std::string Std(const QString& text) { return text.toStdString(); }

QLineEdit* MakeBox(const QString& text, QWidget* parent, const QRect& at) {
  auto* box = new QLineEdit(text, parent);
  box->setGeometry(at);
  return box;
}

QCheckBox* MakeCheck(const QString& text, QWidget* parent, const QRect& at, bool checked) {
  auto* check = new QCheckBox(text, parent);
  check->setGeometry(at);
  check->setChecked(checked);
  return check;
}

QPushButton* MakeButton(const QString& text, QWidget* parent, const QRect& at) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(at);
  // Enter in a box must not press a button.
  button->setAutoDefault(false);
  return button;
}

QComboBox* MakeSourceBox(QWidget* parent, const QRect& at, const std::vector<std::string>& items) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setGeometry(at);
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
  return box;
}

// The folder and file name a save dialog starts with, from a full path.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AutoUpdateWindow::AutoUpdateWindow(QWidget* parent, AutoUpdateWindowHooks hooks)
    : QDialog(parent), hooks_(std::move(hooks)), texts_(std::make_unique<WindowTexts>()) {
  Instance() = this;
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(false);
  resize(kClientWidth, kClientHeight);
  dialog_title_ = kDialogTitle;
  dialog_filter_ = kDialogFilter;

  分组框1 = new QGroupBox(QStringLiteral("数据来源："), this);
  分组框1->setGeometry(0, 0, 392, 96);
  标签1 = MakePlainLabel(QStringLiteral("&DAT来源："), 分组框1, QRect(8, 18, 56, 25));
  组合框1 = MakeSourceBox(分组框1, QRect(64, 18, 320, 25), DefaultDatSources());
  标签2 = MakePlainLabel(QStringLiteral("&FST来源："), 分组框1, QRect(8, 43, 56, 25));
  组合框2 = MakeSourceBox(分组框1, QRect(64, 43, 320, 25), DefaultFstSources());
  标签1->setBuddy(组合框1);
  标签2->setBuddy(组合框2);
  标签5 = MakePlainLabel(QStringLiteral("DAT时区："), 分组框1, QRect(8, 68, 72, 24));
  编辑框4 = MakeBox(QStringLiteral("0"), 分组框1, QRect(80, 68, 40, 24));
  标签7 = MakePlainLabel(QStringLiteral("本地时区："), 分组框1, QRect(232, 68, 72, 24));
  编辑框6 = MakeBox(QStringLiteral("8"), 分组框1, QRect(304, 68, 40, 24));

  分组框2 = new QGroupBox(QStringLiteral("备注标记："), this);
  分组框2->setGeometry(0, 96, 392, 48);
  选择框1 = MakeCheck(QStringLiteral("基本模板 (&G)"), 分组框2, QRect(8, 16, 184, 24), false);
  选择框2 = MakeCheck(QStringLiteral("气旋信息及时间 (&I)"), 分组框2, QRect(200, 16, 184, 24), true);

  分组框3 = new QGroupBox(QStringLiteral("常规设置"), this);
  分组框3->setGeometry(0, 144, 392, 48);
  标签3 = MakePlainLabel(QStringLiteral("间隔时间（&min）："), 分组框3, QRect(8, 16, 104, 24));
  编辑框1 = MakeBox(QStringLiteral("5"), 分组框3, QRect(112, 16, 40, 24));
  标签3->setBuddy(编辑框1);
  标签4 = MakePlainLabel(QStringLiteral("&T.更新次数："), 分组框3, QRect(184, 16, 72, 24));
  编辑框2 = MakeBox(QStringLiteral("1"), 分组框3, QRect(256, 16, 40, 24));
  标签4->setBuddy(编辑框2);
  选择框3 = MakeCheck(QStringLiteral("无限制"), 分组框3, QRect(320, 16, 64, 24), false);

  分组框4 = new QGroupBox(QStringLiteral("输出设置："), this);
  分组框4->setGeometry(0, 192, 392, 48);
  选择框4 = MakeCheck(QStringLiteral("&S.输出图片路径："), 分组框4, QRect(8, 16, 120, 24), true);
  编辑框3 = MakeBox(QString(), 分组框4, QRect(128, 16, 208, 24));
  按钮4 = MakeButton(QStringLiteral("&V.浏览"), 分组框4, QRect(336, 16, 48, 24));

  按钮1 = MakeButton(QStringLiteral("隐藏"), this, QRect(8, 240, 64, 32));
  按钮5 = MakeButton(QStringLiteral("关闭"), this, QRect(72, 240, 64, 32));
  按钮2 = MakeButton(QStringLiteral("结束"), this, QRect(144, 240, 112, 32));
  按钮3 = MakeButton(QStringLiteral("开始"), this, QRect(264, 240, 120, 32));

  时钟1 = new QTimer(this);
  时钟1->setObjectName(QStringLiteral("时钟1"));
  // Each tick stops the timer first; the next interval is set once the cycle has ended.
  时钟1->setSingleShot(true);

  connect(按钮3, &QPushButton::clicked, this, [this] { OnAutoUpdateStartClicked(); });
  connect(按钮2, &QPushButton::clicked, this, [this] { OnAutoUpdateStopClicked(); });
  connect(按钮1, &QPushButton::clicked, this, [this] { OnAutoUpdateHideClicked(); });
  connect(按钮5, &QPushButton::clicked, this, [this] { OnAutoUpdateCloseClicked(); });
  connect(按钮4, &QPushButton::clicked, this, [this] { OnAutoUpdateBrowseClicked(); });
  connect(时钟1, &QTimer::timeout, this, [this] { OnAutoUpdateTimerTick(); });
  connect(选择框3, &QCheckBox::toggled, this, [this](bool checked) { OnAutoUpdateUnlimitedToggled(checked); });
  connect(选择框4, &QCheckBox::toggled, this, [this](bool checked) { OnAutoUpdateSaveImageToggled(checked); });
  connect(编辑框3, &QLineEdit::textChanged, this, [this](const QString& text) { OnAutoUpdateOutputPathChanged(text); });
  OnAutoUpdateUnlimitedToggled(选择框3->isChecked());
  OnAutoUpdateSaveImageToggled(选择框4->isChecked());

  texts_->Add(分组框1, "auto.unit.source");
  texts_->Add(标签1, "auto.unit.btk_source");
  texts_->Add(标签2, "auto.unit.fst_source");
  texts_->Add(标签5, "auto.unit.btk_zone");
  texts_->Add(标签7, "auto.unit.local_zone");
  texts_->Add(分组框2, "auto.unit.remarks");
  texts_->Add(选择框1, "auto.unit.remark_legend");
  texts_->Add(选择框2, "auto.unit.remark_info");
  texts_->Add(分组框3, "auto.unit.general");
  texts_->Add(标签3, "auto.unit.interval");
  texts_->Add(标签4, "auto.unit.times");
  texts_->Add(选择框3, "auto.unit.loop");
  texts_->Add(分组框4, "auto.unit.export");
  texts_->Add(选择框4, "auto.unit.save_image");
  texts_->Add(按钮4, "auto.unit.explore");
  texts_->Add(按钮1, "auto.unit.hide");
  texts_->Add(按钮5, "auto.unit.close");
  texts_->Add(按钮2, "auto.unit.stop");
  texts_->Add(按钮3, "auto.unit.start");
  texts_->AddCustom(
      this, "auto.unit.save_images.title", [this] { return QString::fromStdString(dialog_title_); },
      [this](const QString& text) { dialog_title_ = Std(text); });
  texts_->AddCustom(
      this, "auto.unit.save_images.filter", [this] { return QString::fromStdString(dialog_filter_); },
      [this](const QString& text) { dialog_filter_ = Std(text); });
  ApplyOnFirstActivation(this, [this] { ApplyAutoUpdateWindowLanguage(); });
}

AutoUpdateWindow::~AutoUpdateWindow() {
  // No hook is called here: the main window may be going with its menus.
  时钟1->stop();
  if (Instance() == this) Instance() = nullptr;
}

void AutoUpdateWindow::OnAutoUpdateWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, kClientWidth, kClientHeight, centre_over);
  // The sources of the b-deck window; this window never writes them.
  组合框1->setEditText(QString::fromStdString(ReadDatSource()));
  组合框2->setEditText(QString::fromStdString(ReadFstSource()));
  const std::string& folder = Globals().last_export_folder;
  dialog_file_name_ = (folder.empty() ? ProgramFolder() : folder) + "/Latest.png";
  编辑框3->setText(QString::fromStdString(dialog_file_name_));
  OnAutoUpdateStopClicked();
}

void AutoUpdateWindow::ApplyAutoUpdateWindowLanguage() {
  const bool applied = texts_->Apply();
  FitCaptionColumn({{标签1, 组合框1}, {标签2, 组合框2}});
  FitCaptionBeside(标签3, 编辑框1);
  FitCaptionBeside(选择框4, 编辑框3);
  FitCaptionWithin(选择框2, 选择框1->x() + 选择框1->width());
  FitCaptionWithin(选择框3, 编辑框2->x() + 编辑框2->width() + 4);
  FitDropDownsOf(this);
  if (applied) ShowTitle();
}

void AutoUpdateWindow::ShowTitle() {
  const std::string state = started_ ? Translate("auto.started", kNotStarted) : Translate("auto.stopped", kNotStarted);
  setWindowTitle(ToCaption(state + " - " + Translate("auto.title", kTitle)));
}

void AutoUpdateWindow::SetTimerInterval(int milliseconds) {
  if (milliseconds <= 0) {
    时钟1->stop();
  } else {
    时钟1->start(milliseconds);
  }
}

void AutoUpdateWindow::SetStartedControls(bool started) {
  started_ = started;
  for (QGroupBox* box : {分组框1, 分组框2, 分组框3, 分组框4}) box->setEnabled(!started);
  按钮3->setEnabled(!started);
  按钮2->setEnabled(started);
  if (hooks_.set_main_controls_enabled) hooks_.set_main_controls_enabled(!started);
}

bool AutoUpdateWindow::Started() const { return started_; }

void AutoUpdateWindow::OnAutoUpdateStartClicked() {
  if (!IntervalMilliseconds(Std(编辑框1->text()))) {
    // The timer counts milliseconds in 31 bits: a longer wait would come round at once.
    ShowMessage(Translate("auto.interval_out_of_range", kIntervalRefused),
                Translate("auto.interval_out_of_range.title", kIntervalRefusedTitle), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  run_count_ = 0;
  SetStartedControls(true);
  SetTimerInterval(kFirstTickMilliseconds);
  ShowTitle();
}

void AutoUpdateWindow::OnAutoUpdateStopClicked() {
  SetTimerInterval(0);
  Globals().auto_remark_file.clear();
  Globals().auto_update_slot = 0;
  SetStartedControls(false);
  ShowTitle();
}

void AutoUpdateWindow::OnAutoUpdateHideClicked() { hide(); }

void AutoUpdateWindow::OnAutoUpdateCloseClicked() {
  按钮5->setEnabled(false);
  // Asked once this click has been handled, so the question never holds up the button's own
  // handler (a cycle keeps running around the question).
  QTimer::singleShot(0, this, [this] { ConfirmCloseAutoUpdate(); });
}

void AutoUpdateWindow::ConfirmCloseAutoUpdate() {
  const QPointer<AutoUpdateWindow> self(this);
  const MsgResult answer =
      ShowMessage(Translate("auto.exit_confirm", kExitConfirm), Translate("auto.exit_confirm.title", kExitTitle),
                  MsgButtons::YesNo, MsgIcon::Question);
  if (self.isNull()) return;
  if (answer != MsgResult::Yes) {
    按钮5->setEnabled(true);
    return;
  }
  if (!按钮3->isEnabled()) {
    ShowMessage(TranslateFormat("auto.cannot_exit", kCannotExit, {Std(按钮2->text())}),
                Translate("auto.cannot_exit.title", kExitTitle), MsgButtons::Ok, MsgIcon::Information);
    if (!self.isNull()) 按钮5->setEnabled(true);
    return;
  }
  // Closed for good: the settings of the window go with it, and F12 makes a new one.
  if (Instance() == this) Instance() = nullptr;
  hide();
  deleteLater();
}

void AutoUpdateWindow::OnAutoUpdateBrowseClicked() {
  FileDialogRequest request;
  request.title = dialog_title_;
  request.filter = DialogFilterFromPairs(dialog_filter_);
  SplitPath(dialog_file_name_, request.folder, request.file_name);
  std::optional<std::string> chosen = Svc().SaveFileDialog(request);
  if (!chosen || chosen->empty()) return;
  // A name typed without an extension gets the one of the picture written there.
  std::string folder, name;
  SplitPath(*chosen, folder, name);
  if (name.find('.') == std::string::npos) *chosen += ".png";
  编辑框3->setText(QString::fromStdString(*chosen));
}

AutoCycleSettings AutoUpdateWindow::CycleSettings() const {
  AutoCycleSettings settings;
  settings.sources.dat_source = Std(组合框1->currentText());
  settings.sources.fst_source = Std(组合框2->currentText());
  settings.sources.dat_zone_hours = ReadNumber(Std(编辑框4->text()));
  settings.sources.local_zone_hours = ReadNumber(Std(编辑框6->text()));
  settings.template_remarks = 选择框1->isChecked();
  settings.storm_remarks = 选择框2->isChecked();
  settings.export_image = 选择框4->isChecked();
  settings.output_path = Std(编辑框3->text());
  return settings;
}

void AutoUpdateWindow::OnAutoUpdateTimerTick() {
  SetTimerInterval(0);
  if (!started_) return;
  if (Globals().queue_run_active) {
    // Files are being drawn on the map: the cycle would clear it under them. It waits.
    SetTimerInterval(kBusyRetryMilliseconds);
    return;
  }
  const QPointer<AutoUpdateWindow> self(this);
  按钮2->setEnabled(false);
  if (!选择框3->isChecked()) ++run_count_;
  const AutoCycleSettings settings = CycleSettings();
  AutoCycleHooks cycle_hooks = hooks_.cycle;
  if (!cycle_hooks.run_slot) cycle_hooks.run_slot = RunBdeckAutomaticSlotWaiting;
  AutoCycleReport report;
  const auto cycle = [&] { report = RunAutoUpdateCycle(settings, cycle_hooks); };
  cycle_running_ = true;
  bool ran = true;
  if (hooks_.run_guarded) {
    ran = hooks_.run_guarded(cycle);
  } else {
    cycle();
  }
  if (self.isNull()) return;
  cycle_running_ = false;
  按钮2->setEnabled(true);
  if (!ran) {
    // Another run took the map after all: this cycle did not happen.
    if (!选择框3->isChecked()) --run_count_;
    SetTimerInterval(kBusyRetryMilliseconds);
    return;
  }
  last_cycle_ = report;
  // The program is closing: no further cycle.
  if (report.stopped) return;
  if (MoreRunsToGo(run_count_, Std(编辑框2->text()), 选择框3->isChecked())) {
    // An interval of 0 leaves the window started with no timer, until Stop.
    SetTimerInterval(IntervalMilliseconds(Std(编辑框1->text())).value_or(0));
  } else {
    OnAutoUpdateStopClicked();
  }
}

void AutoUpdateWindow::OnAutoUpdateUnlimitedToggled(bool checked) { 编辑框2->setEnabled(!checked); }

void AutoUpdateWindow::OnAutoUpdateSaveImageToggled(bool checked) { 编辑框3->setEnabled(checked); }

void AutoUpdateWindow::OnAutoUpdateOutputPathChanged(const QString& text) { dialog_file_name_ = Std(text); }

void AutoUpdateWindow::closeEvent(QCloseEvent* event) {
  // The frame's close hides the window; a run goes on.
  hide();
  event->ignore();
}

AutoUpdateWindow* AutoUpdateWindowInstance() { return Instance().data(); }

AutoUpdateWindow* ShowAutoUpdateWindow(QWidget* main_window, const AutoUpdateWindowHooks& hooks) {
  if (AutoUpdateWindow* window = AutoUpdateWindowInstance()) {
    window->show();
    window->raise();
    window->activateWindow();
    return window;
  }
  auto* window = new AutoUpdateWindow(main_window, hooks);
  window->OnAutoUpdateWindowCreated(main_window);
  ShowAboveOwner(window);
  return window;
}

}  // namespace vantorel
