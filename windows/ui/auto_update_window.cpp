/*
 * Builds the non-modal window that repeats the automatic update cycle on a single-shot timer.
 * Start checks the interval, zeroes the run count and arms the first tick. Each tick reads the
 * boxes into AutoCycleSettings and runs RunAutoUpdateCycle, through hooks_.run_guarded when that
 * hook is set; it then either re-arms with the interval or goes through Stop. Stop clears
 * auto_remark_file and auto_update_slot and unlocks the settings groups, and SetStartedControls
 * passes the started state to the main window through its hook. One window at a time is kept in a
 * QPointer; the frame's close only hides it, and the Close button deletes it once confirmed while
 * stopped.
 */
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
#include "platform/dialog_filter.h"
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

// Used both by resize in the constructor and by SizeAndCentreWindow on creation.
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
// Its %s is filled by TranslateFormat with the Stop button's current caption.
constexpr const char* kCannotExit = "任务正在执行中，暂时不能关闭当前功能。\\n请等待数据处理完成或单击“%s”来结束任务。";
// 35791 minutes are 2 147 460 000 ms, the largest whole number of minutes under 2^31 − 1 = 2 147
// 483 647 ms; 35792 minutes would pass it.
constexpr const char* kIntervalRefused = "间隔时间必须在 0 到 35791 分钟之间。";
constexpr const char* kIntervalRefusedTitle = "间隔时间无效";

// QPointer becomes null by itself when the window is destroyed, so a stale pointer is never
// returned.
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

// Editable, so a source not in the list can be typed; CycleSettings reads currentText, not the
// selected item.
QComboBox* MakeSourceBox(QWidget* parent, const QRect& at, const std::vector<std::string>& items) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setGeometry(at);
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
  return box;
}

}  // namespace

AutoUpdateWindow::AutoUpdateWindow(QWidget* parent, AutoUpdateWindowHooks hooks)
    : QDialog(parent), hooks_(std::move(hooks)), texts_(std::make_unique<WindowTexts>()) {
  // Registered at once, so ShowAutoUpdateWindow finds this window from here on.
  Instance() = this;
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Non-modal, so the main window stays usable while cycles run.
  setModal(false);
  resize(kClientWidth, kClientHeight);
  dialog_title_ = kDialogTitle;
  dialog_filter_ = kDialogFilter;

  sources_group_ = new QGroupBox(QStringLiteral("数据来源："), this);
  sources_group_->setGeometry(0, 0, 392, 96);
  dat_source_label_ = MakePlainLabel(QStringLiteral("&DAT来源："), sources_group_, QRect(8, 18, 56, 25));
  dat_source_box_ = MakeSourceBox(sources_group_, QRect(64, 18, 320, 25), DefaultDatSources());
  fst_source_label_ = MakePlainLabel(QStringLiteral("&FST来源："), sources_group_, QRect(8, 43, 56, 25));
  fst_source_box_ = MakeSourceBox(sources_group_, QRect(64, 43, 320, 25), DefaultFstSources());
  // The "&" in each caption marks a mnemonic; setBuddy sends that key to the box beside it.
  dat_source_label_->setBuddy(dat_source_box_);
  fst_source_label_->setBuddy(fst_source_box_);
  dat_zone_label_ = MakePlainLabel(QStringLiteral("DAT时区："), sources_group_, QRect(8, 68, 72, 24));
  dat_zone_box_ = MakeBox(QStringLiteral("0"), sources_group_, QRect(80, 68, 40, 24));
  local_zone_label_ = MakePlainLabel(QStringLiteral("本地时区："), sources_group_, QRect(232, 68, 72, 24));
  local_zone_box_ = MakeBox(QStringLiteral("8"), sources_group_, QRect(304, 68, 40, 24));

  remarks_group_ = new QGroupBox(QStringLiteral("备注标记："), this);
  remarks_group_->setGeometry(0, 96, 392, 48);
  template_remarks_check_ = MakeCheck(QStringLiteral("基本模板 (&G)"), remarks_group_, QRect(8, 16, 184, 24), false);
  storm_remarks_check_ =
      MakeCheck(QStringLiteral("气旋信息及时间 (&I)"), remarks_group_, QRect(200, 16, 184, 24), true);

  general_group_ = new QGroupBox(QStringLiteral("常规设置"), this);
  general_group_->setGeometry(0, 144, 392, 48);
  interval_label_ = MakePlainLabel(QStringLiteral("间隔时间（&min）："), general_group_, QRect(8, 16, 104, 24));
  interval_box_ = MakeBox(QStringLiteral("5"), general_group_, QRect(112, 16, 40, 24));
  interval_label_->setBuddy(interval_box_);
  runs_label_ = MakePlainLabel(QStringLiteral("&T.更新次数："), general_group_, QRect(184, 16, 72, 24));
  runs_box_ = MakeBox(QStringLiteral("1"), general_group_, QRect(256, 16, 40, 24));
  runs_label_->setBuddy(runs_box_);
  unlimited_check_ = MakeCheck(QStringLiteral("无限制"), general_group_, QRect(320, 16, 64, 24), false);

  output_group_ = new QGroupBox(QStringLiteral("输出设置："), this);
  output_group_->setGeometry(0, 192, 392, 48);
  export_image_check_ = MakeCheck(QStringLiteral("&S.输出图片路径："), output_group_, QRect(8, 16, 120, 24), true);
  output_path_box_ = MakeBox(QString(), output_group_, QRect(128, 16, 208, 24));
  browse_button_ = MakeButton(QStringLiteral("&V.浏览"), output_group_, QRect(336, 16, 48, 24));

  hide_button_ = MakeButton(QStringLiteral("隐藏"), this, QRect(8, 240, 64, 32));
  close_button_ = MakeButton(QStringLiteral("关闭"), this, QRect(72, 240, 64, 32));
  stop_button_ = MakeButton(QStringLiteral("结束"), this, QRect(144, 240, 112, 32));
  start_button_ = MakeButton(QStringLiteral("开始"), this, QRect(264, 240, 120, 32));

  cycle_timer_ = new QTimer(this);
  // Each tick stops the timer first; the next interval is set once the cycle has ended.
  cycle_timer_->setSingleShot(true);

  connect(start_button_, &QPushButton::clicked, this, [this] { OnAutoUpdateStartClicked(); });
  connect(stop_button_, &QPushButton::clicked, this, [this] { OnAutoUpdateStopClicked(); });
  connect(hide_button_, &QPushButton::clicked, this, [this] { OnAutoUpdateHideClicked(); });
  connect(close_button_, &QPushButton::clicked, this, [this] { OnAutoUpdateCloseClicked(); });
  connect(browse_button_, &QPushButton::clicked, this, [this] { OnAutoUpdateBrowseClicked(); });
  connect(cycle_timer_, &QTimer::timeout, this, [this] { OnAutoUpdateTimerTick(); });
  connect(unlimited_check_, &QCheckBox::toggled, this, [this](bool checked) { OnAutoUpdateUnlimitedToggled(checked); });
  connect(export_image_check_, &QCheckBox::toggled, this,
          [this](bool checked) { OnAutoUpdateSaveImageToggled(checked); });
  connect(output_path_box_, &QLineEdit::textChanged, this,
          [this](const QString& text) { OnAutoUpdateOutputPathChanged(text); });
  // Called by hand because toggled fires only on a change; without this the enabled states would
  // not match the initial check marks.
  OnAutoUpdateUnlimitedToggled(unlimited_check_->isChecked());
  OnAutoUpdateSaveImageToggled(export_image_check_->isChecked());

  // Each widget's caption is swapped by key when the language is applied. The two custom entries
  // carry the save dialog's title and filter, which have no widget of their own.
  texts_->Add(sources_group_, "auto.unit.source");
  texts_->Add(dat_source_label_, "auto.unit.btk_source");
  texts_->Add(fst_source_label_, "auto.unit.fst_source");
  texts_->Add(dat_zone_label_, "auto.unit.btk_zone");
  texts_->Add(local_zone_label_, "auto.unit.local_zone");
  texts_->Add(remarks_group_, "auto.unit.remarks");
  texts_->Add(template_remarks_check_, "auto.unit.remark_legend");
  texts_->Add(storm_remarks_check_, "auto.unit.remark_info");
  texts_->Add(general_group_, "auto.unit.general");
  texts_->Add(interval_label_, "auto.unit.interval");
  texts_->Add(runs_label_, "auto.unit.times");
  texts_->Add(unlimited_check_, "auto.unit.loop");
  texts_->Add(output_group_, "auto.unit.export");
  texts_->Add(export_image_check_, "auto.unit.save_image");
  texts_->Add(browse_button_, "auto.unit.explore");
  texts_->Add(hide_button_, "auto.unit.hide");
  texts_->Add(close_button_, "auto.unit.close");
  texts_->Add(stop_button_, "auto.unit.stop");
  texts_->Add(start_button_, "auto.unit.start");
  texts_->AddCustom(
      this, "auto.unit.save_images.title", [this] { return QString::fromStdString(dialog_title_); },
      [this](const QString& text) { dialog_title_ = Std(text); });
  texts_->AddCustom(
      this, "auto.unit.save_images.filter", [this] { return QString::fromStdString(dialog_filter_); },
      [this](const QString& text) { dialog_filter_ = Std(text); });
  // The language is applied when the window first becomes active, not here.
  ApplyOnFirstActivation(this, [this] { ApplyAutoUpdateWindowLanguage(); });
}

AutoUpdateWindow::~AutoUpdateWindow() {
  // No hook is called here: the main window may be going with its menus.
  cycle_timer_->stop();
  // Cleared only while it still points here, so a newer window registered after this one keeps its
  // slot.
  if (Instance() == this) Instance() = nullptr;
}

// Called once after construction. It fills the source and path boxes and ends in Stop, which sets
// the stopped controls and title.
void AutoUpdateWindow::OnAutoUpdateWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, kClientWidth, kClientHeight, centre_over);
  // The sources of the b-deck window; this window never writes them.
  dat_source_box_->setEditText(QString::fromStdString(ReadDatSource()));
  fst_source_box_->setEditText(QString::fromStdString(ReadFstSource()));
  const std::string& folder = Globals().last_export_folder;
  // The default output is "Latest.png" in the last export folder, else in the program folder.
  // setText below fires textChanged, which stores the same path again.
  dialog_file_name_ = (folder.empty() ? ProgramFolder() : folder) + "/Latest.png";
  output_path_box_->setText(QString::fromStdString(dialog_file_name_));
  OnAutoUpdateStopClicked();
}

void AutoUpdateWindow::ApplyAutoUpdateWindowLanguage() {
  // Captions are fitted after the texts change, since a translation can be longer than the layout.
  // The title is redrawn only when Apply returns true.
  const bool applied = texts_->Apply();
  FitCaptionColumn({{dat_source_label_, dat_source_box_}, {fst_source_label_, fst_source_box_}});
  FitCaptionBeside(interval_label_, interval_box_);
  FitCaptionBeside(export_image_check_, output_path_box_);
  FitCaptionWithin(storm_remarks_check_, template_remarks_check_->x() + template_remarks_check_->width());
  FitCaptionWithin(unlimited_check_, runs_box_->x() + runs_box_->width() + 4);
  FitDropDownsOf(this);
  if (applied) ShowTitle();
}

void AutoUpdateWindow::ShowTitle() {
  const std::string state = started_ ? Translate("auto.started", kNotStarted) : Translate("auto.stopped", kNotStarted);
  setWindowTitle(ToCaption(state + " - " + Translate("auto.title", kTitle)));
}

void AutoUpdateWindow::SetTimerInterval(int milliseconds) {
  // Zero or negative stops the timer; a positive value restarts it from now and replaces any
  // pending shot.
  if (milliseconds <= 0) {
    cycle_timer_->stop();
  } else {
    cycle_timer_->start(milliseconds);
  }
}

void AutoUpdateWindow::SetStartedControls(bool started) {
  // started_ changes together with the controls, so Started() and the ticks see the same state.
  // The four groups are locked while started, so the boxes cannot change between ticks.
  started_ = started;
  for (QGroupBox* box : {sources_group_, remarks_group_, general_group_, output_group_}) box->setEnabled(!started);
  start_button_->setEnabled(!started);
  stop_button_->setEnabled(started);
  if (hooks_.set_main_controls_enabled) hooks_.set_main_controls_enabled(!started);
}

bool AutoUpdateWindow::Started() const { return started_; }

void AutoUpdateWindow::OnAutoUpdateStartClicked() {
  // The interval is checked only here. The first tick still comes kFirstTickMilliseconds later,
  // whatever the interval.
  if (!IntervalMilliseconds(Std(interval_box_->text()))) {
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
  // Clearing auto_remark_file means a later remarks menu command opens the remarks window instead
  // of drawing a leftover file.
  Globals().auto_remark_file.clear();
  Globals().auto_update_slot = 0;
  SetStartedControls(false);
  ShowTitle();
}

void AutoUpdateWindow::OnAutoUpdateHideClicked() { hide(); }

void AutoUpdateWindow::OnAutoUpdateCloseClicked() {
  // Kept disabled until the question is answered, so a second click cannot queue another question.
  close_button_->setEnabled(false);
  // Asked once this click has been handled, so the question never holds up the button's own
  // handler (a cycle keeps running around the question).
  QTimer::singleShot(0, this, [this] { ConfirmCloseAutoUpdate(); });
}

void AutoUpdateWindow::ConfirmCloseAutoUpdate() {
  const QPointer<AutoUpdateWindow> self(this);
  const MsgResult answer =
      ShowMessage(Translate("auto.exit_confirm", kExitConfirm), Translate("auto.exit_confirm.title", kExitTitle),
                  MsgButtons::YesNo, MsgIcon::Question);
  // The window can be gone by the time ShowMessage returns; self is then null and nothing else is
  // touched.
  if (self.isNull()) return;
  if (answer != MsgResult::Yes) {
    close_button_->setEnabled(true);
    return;
  }
  // A disabled Start means a run is on; closing is refused and the button comes back.
  if (!start_button_->isEnabled()) {
    ShowMessage(TranslateFormat("auto.cannot_exit", kCannotExit, {Std(stop_button_->text())}),
                Translate("auto.cannot_exit.title", kExitTitle), MsgButtons::Ok, MsgIcon::Information);
    if (!self.isNull()) close_button_->setEnabled(true);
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
  // The filter is kept in its translatable pair form and converted at each use.
  request.filter = DialogFilterFromPairs(dialog_filter_);
  request.folder = FolderOfPath(dialog_file_name_, "");
  request.file_name = NameOfPath(dialog_file_name_);
  std::optional<std::string> chosen = Svc().SaveFileDialog(request);
  // A cancelled or empty answer leaves the path as it was.
  if (!chosen || chosen->empty()) return;
  // A name typed without an extension gets the one of the picture written there.
  AddPngExtensionIfNone(*chosen);
  output_path_box_->setText(QString::fromStdString(*chosen));
}

AutoCycleSettings AutoUpdateWindow::CycleSettings() const {
  AutoCycleSettings settings;
  settings.sources.dat_source = Std(dat_source_box_->currentText());
  settings.sources.fst_source = Std(fst_source_box_->currentText());
  // Read again at every tick; the zone boxes are read as numbers.
  settings.sources.dat_zone_hours = ReadNumber(Std(dat_zone_box_->text()));
  settings.sources.local_zone_hours = ReadNumber(Std(local_zone_box_->text()));
  settings.template_remarks = template_remarks_check_->isChecked();
  settings.storm_remarks = storm_remarks_check_->isChecked();
  settings.export_image = export_image_check_->isChecked();
  settings.output_path = Std(output_path_box_->text());
  return settings;
}

void AutoUpdateWindow::OnAutoUpdateTimerTick() {
  SetTimerInterval(0);
  // A tick queued before Stop ends here with the timer off.
  if (!started_) return;
  if (Globals().queue_run_active) {
    // Files are being drawn on the map: the cycle would clear it under them. It waits.
    SetTimerInterval(kBusyRetryMilliseconds);
    return;
  }
  const QPointer<AutoUpdateWindow> self(this);
  // Stop cannot be pressed while the cycle runs inside this handler.
  stop_button_->setEnabled(false);
  // Counted before the cycle so that MoreRunsToGo sees this run. With unlimited checked the count
  // stays at 0.
  if (!unlimited_check_->isChecked()) ++run_count_;
  const AutoCycleSettings settings = CycleSettings();
  AutoCycleHooks cycle_hooks = hooks_.cycle;
  // Without a run_slot hook, the b-deck slot is run by RunBdeckAutomaticSlotWaiting.
  if (!cycle_hooks.run_slot) cycle_hooks.run_slot = RunBdeckAutomaticSlotWaiting;
  AutoCycleReport report;
  // report is filled by reference; when run_guarded does not run the cycle, report keeps its
  // defaults and is not used.
  const auto cycle = [&] { report = RunAutoUpdateCycle(settings, cycle_hooks); };
  cycle_running_ = true;
  bool ran = true;
  if (hooks_.run_guarded) {
    ran = hooks_.run_guarded(cycle);
  } else {
    cycle();
  }
  // The window may be deleted while the cycle runs; then none of its members are touched.
  if (self.isNull()) return;
  cycle_running_ = false;
  stop_button_->setEnabled(true);
  if (!ran) {
    // Another run took the map after all: this cycle did not happen.
    if (!unlimited_check_->isChecked()) --run_count_;
    SetTimerInterval(kBusyRetryMilliseconds);
    return;
  }
  last_cycle_ = report;
  // The program is closing: no further cycle.
  if (report.stopped) return;
  // The general group is locked while started, so the interval and runs boxes still hold what they
  // held when Start accepted them.
  if (MoreRunsToGo(run_count_, Std(runs_box_->text()), unlimited_check_->isChecked())) {
    // An interval of 0 leaves the window started with no timer, until Stop.
    SetTimerInterval(IntervalMilliseconds(Std(interval_box_->text())).value_or(0));
  } else {
    OnAutoUpdateStopClicked();
  }
}

void AutoUpdateWindow::OnAutoUpdateUnlimitedToggled(bool checked) { runs_box_->setEnabled(!checked); }

void AutoUpdateWindow::OnAutoUpdateSaveImageToggled(bool checked) { output_path_box_->setEnabled(checked); }

// Keeps the browse dialog's starting path in step with the box, whether the path was typed or
// chosen.
void AutoUpdateWindow::OnAutoUpdateOutputPathChanged(const QString& text) { dialog_file_name_ = Std(text); }

void AutoUpdateWindow::closeEvent(QCloseEvent* event) {
  // The frame's close hides the window; a run goes on.
  hide();
  // Ignoring the event keeps the window and its timer alive; the closing is left to the Close
  // button.
  event->ignore();
}

AutoUpdateWindow* AutoUpdateWindowInstance() { return Instance().data(); }

AutoUpdateWindow* ShowAutoUpdateWindow(QWidget* main_window, const AutoUpdateWindowHooks& hooks) {
  // A live window is brought forward with its settings and any run untouched.
  if (AutoUpdateWindow* window = AutoUpdateWindowInstance()) {
    window->show();
    window->raise();
    window->activateWindow();
    return window;
  }
  // Otherwise a new window with default boxes, owned by main_window.
  auto* window = new AutoUpdateWindow(main_window, hooks);
  // Filled and centred before it is shown, so it is never seen empty or out of place.
  window->OnAutoUpdateWindowCreated(main_window);
  ShowAboveOwner(window);
  return window;
}

}  // namespace vantorel
