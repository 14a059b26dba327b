/*
 * Asks, before the main window exists, how the queued command-line files are to be processed, and
 * stores the answer in the globals' batch mode and image kind. LoadCommandLineWindow builds the
 * window and runs OnCommandLineWindowCreated, which resets both globals and then either shows the
 * window or, when the queue is empty, deletes it. Start and skip go through GoOn, which stores the
 * choice, hides the window and loads the main window. Exit and the close box end the program
 * through end_program. finished_ lets only the first decision act. RunCommandLineBatchOn later
 * gives the main window's steps to RunCommandLineBatch.
 */
#include "app/ui/command_line_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/command_line_batch.h"
#include "app/restart.h"
#include "app/ui/main_window.h"
#include "app/ui/start_window.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/ui/map_area.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"

namespace vantorel {

namespace {
// Backs CommandLineWindowInstance; being a QPointer, it turns null by itself once the window is
// destroyed.
QPointer<CommandLineWindow> g_command_line_window;

// Builds a 24-pixel-high radio button at x inside `frame`. The three mode radios share one frame
// and the two image-kind radios share another, so each frame forms its own exclusive set.
QRadioButton* Radio(const char* caption, QWidget* frame, int x, int width) {
  auto* radio = new QRadioButton(QString::fromUtf8(caption), frame);
  radio->setGeometry(x, 0, width, 24);
  return radio;
}
}  // namespace

CommandLineWindow::CommandLineWindow()
    : QWidget(nullptr, Qt::Window),
      end_program([](int code) { EndProgramAtOnce(code); }),
      load_main_window([] { LoadMainWindow(); }),
      texts_(std::make_unique<WindowTexts>()) {
  g_command_line_window = this;
  // Closing alone never destroys this window; the paths that end it call deleteLater themselves.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("命令行处理设置："));
  resize(352, 176);
  count_label_ = new QLabel(this);
  count_label_->setGeometry(0, 0, 352, 24);
  count_label_->setTextFormat(Qt::PlainText);
  mode_frame_ = new QFrame(this);
  mode_frame_->setGeometry(0, 24, 352, 72);
  save_each_radio_ = Radio("分批处理并保存图片 (&1)", mode_frame_, 0, 352);
  merge_save_radio_ = Radio("合并处理并保存地图 (&2)", mode_frame_, 0, 352);
  merge_save_radio_->move(0, 24);
  merge_no_save_radio_ = Radio("合并处理但不保存地图 (&3)", mode_frame_, 0, 352);
  merge_no_save_radio_->move(0, 48);
  start_button_ = new QPushButton(QStringLiteral("&O.确定，开始处理"), this);
  start_button_->setGeometry(0, 96, 112, 32);
  start_button_->setEnabled(false);  // until a mode is chosen
  skip_button_ = new QPushButton(QStringLiteral("&S.忽略，进入界面"), this);
  skip_button_->setGeometry(120, 96, 112, 32);
  exit_button_ = new QPushButton(QStringLiteral("&C.取消，结束程序"), this);
  exit_button_->setGeometry(240, 96, 112, 32);
  image_kind_frame_ = new QFrame(this);
  image_kind_frame_->setGeometry(0, 128, 352, 24);
  track_area_radio_ = Radio("截取全部路径 (&A)", image_kind_frame_, 0, 176);
  track_area_radio_->setChecked(true);
  latest_position_radio_ = Radio("截取最后定位 (&B)", image_kind_frame_, 176, 176);
  hint_label_ = new QLabel(QStringLiteral("注意：如果确定，将以程序上次存储的格式进行操作。"), this);
  hint_label_->setGeometry(0, 152, 352, 24);
  hint_label_->setTextFormat(Qt::PlainText);

  connect(save_each_radio_, &QRadioButton::clicked, this, [this] { OnCommandLineSaveEachSelected(); });
  connect(merge_save_radio_, &QRadioButton::clicked, this, [this] { OnCommandLineMergeSaveSelected(); });
  connect(merge_no_save_radio_, &QRadioButton::clicked, this, [this] { OnCommandLineMergeNoSaveSelected(); });
  connect(start_button_, &QPushButton::clicked, this, [this] { OnCommandLineStartClicked(); });
  connect(skip_button_, &QPushButton::clicked, this, [this] { OnCommandLineSkipClicked(); });
  connect(exit_button_, &QPushButton::clicked, this, [this] { OnCommandLineExitClicked(); });

  texts_->AddWindowTitle(this, "console.title");
  texts_->Add(save_each_radio_, "console.unit.independent_save");
  texts_->Add(merge_save_radio_, "console.unit.merge_save");
  texts_->Add(merge_no_save_radio_, "console.unit.merge_unsave");
  texts_->Add(start_button_, "console.unit.start");
  texts_->Add(skip_button_, "console.unit.skip");
  texts_->Add(exit_button_, "console.unit.exit");
  texts_->Add(track_area_radio_, "console.unit.catch_track");
  texts_->Add(latest_position_radio_, "console.unit.catch_point");
  texts_->Add(hint_label_, "console.unit.hint");
  ApplyOnFirstActivation(this, [this] { ApplyCommandLineWindowLanguage(); });
}

CommandLineWindow::~CommandLineWindow() = default;

void CommandLineWindow::ApplyCommandLineWindowLanguage() { texts_->Apply(); }

bool CommandLineWindow::OnCommandLineWindowCreated() {
  SizeAndCentreWindow(this, 352, 176, MainWindowInstance());
  AppGlobals& g = Globals();
  // Both choices are reset before the queue is checked, so an empty queue also leaves no batch
  // mode set.
  g.batch_mode = BatchMode::kNone;
  g.batch_image_kind = BatchImageKind::kTrackArea;
  // With nothing queued there is nothing to ask. finished_ stops any later start, skip or close
  // from acting, and false reports that the window was not shown.
  if (g.open_file_queue.empty()) {
    finished_ = true;
    deleteLater();
    return false;
  }
  count_label_->setText(ToCaption(CommandLineCountText(g.open_file_queue.size())));
  show();
  raise();
  activateWindow();
  return true;
}

// Any of the three modes makes the start button usable.
void CommandLineWindow::OnCommandLineSaveEachSelected() { start_button_->setEnabled(true); }
void CommandLineWindow::OnCommandLineMergeSaveSelected() { start_button_->setEnabled(true); }
void CommandLineWindow::OnCommandLineMergeNoSaveSelected() { start_button_->setEnabled(true); }

void CommandLineWindow::OnCommandLineStartClicked() {
  // Gives 1, 2 or 3 for the checked mode radio and 0 when none is checked; BatchChoiceFor turns
  // that number and the image-kind radio into the stored choice.
  const int radio = save_each_radio_->isChecked()       ? 1
                    : merge_save_radio_->isChecked()    ? 2
                    : merge_no_save_radio_->isChecked() ? 3
                                                        : 0;
  const BatchChoice choice = BatchChoiceFor(radio, track_area_radio_->isChecked());
  GoOn(choice.mode, choice.kind);
}

// Skipping sets no batch mode and keeps the image kind already in the globals.
void CommandLineWindow::OnCommandLineSkipClicked() { GoOn(BatchMode::kNone, Globals().batch_image_kind); }

void CommandLineWindow::GoOn(BatchMode mode, BatchImageKind kind) {
  // A second start or skip after the first does nothing.
  if (finished_) return;
  finished_ = true;
  AppGlobals& g = Globals();
  g.batch_mode = mode;
  g.batch_image_kind = kind;
  // The window is hidden before the main window loads and deleted later rather than at once,
  // because this runs inside one of its own button handlers.
  hide();
  WriteStartStatus(Translate("console.loading_main", "正在载入主窗口 .."));
  if (load_main_window) load_main_window();
  deleteLater();
}

void CommandLineWindow::OnCommandLineExitClicked() {
  // Set before end_program so that a close event arriving afterwards is only accepted and does not
  // call end_program a second time.
  finished_ = true;
  end_program(0);
}

void CommandLineWindow::closeEvent(QCloseEvent* event) {
  if (finished_) {
    event->accept();
    return;
  }
  // The close box: the program was only asked how to begin, so it ends, as with "取消".
  OnCommandLineExitClicked();
  event->accept();
}

CommandLineWindow* CommandLineWindowInstance() { return g_command_line_window.data(); }

QPointer<CommandLineWindow> LoadCommandLineWindow() {
  // The creation handler's result is dropped; when the queue is empty, the returned pointer turns
  // null once the deferred deletion has run.
  QPointer<CommandLineWindow> window = new CommandLineWindow();
  window->OnCommandLineWindowCreated();
  return window;
}

void RunCommandLineBatchOn(MainWindow& window) {
  QPointer<MainWindow> main(&window);
  BatchRunSteps steps;
  // Each step reaches the main window through a QPointer, so a step that runs after the window is
  // gone does nothing.
  steps.show_main_window = [main] {
    if (!main) return;
    main->show();
    main->Area().RaiseMinimap();
  };
  // Handles pending events for at most 1 ms, letting the window repaint between the batch steps.
  steps.process_events = [] { QApplication::processEvents(QEventLoop::AllEvents, 1); };
  steps.draw_queued_files = DrawQueuedFiles;
  steps.close_main_window = [main] {
    if (main) main->close();
  };
  RunCommandLineBatch(steps);
}

}  // namespace vantorel
