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
QPointer<CommandLineWindow> g_command_line_window;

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
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("命令行处理设置："));
  resize(352, 176);
  标签1 = new QLabel(this);
  标签1->setGeometry(0, 0, 352, 24);
  标签1->setTextFormat(Qt::PlainText);
  外形框2 = new QFrame(this);
  外形框2->setGeometry(0, 24, 352, 72);
  单选框1 = Radio("分批处理并保存图片 (&1)", 外形框2, 0, 352);
  单选框2 = Radio("合并处理并保存地图 (&2)", 外形框2, 0, 352);
  单选框2->move(0, 24);
  单选框3 = Radio("合并处理但不保存地图 (&3)", 外形框2, 0, 352);
  单选框3->move(0, 48);
  按钮1 = new QPushButton(QStringLiteral("&O.确定，开始处理"), this);
  按钮1->setGeometry(0, 96, 112, 32);
  按钮1->setEnabled(false);  // until a mode is chosen
  按钮2 = new QPushButton(QStringLiteral("&S.忽略，进入界面"), this);
  按钮2->setGeometry(120, 96, 112, 32);
  按钮3 = new QPushButton(QStringLiteral("&C.取消，结束程序"), this);
  按钮3->setGeometry(240, 96, 112, 32);
  外形框1 = new QFrame(this);
  外形框1->setGeometry(0, 128, 352, 24);
  单选框4 = Radio("截取全部路径 (&A)", 外形框1, 0, 176);
  单选框4->setChecked(true);
  单选框5 = Radio("截取最后定位 (&B)", 外形框1, 176, 176);
  标签2 = new QLabel(QStringLiteral("注意：如果确定，将以程序上次存储的格式进行操作。"), this);
  标签2->setGeometry(0, 152, 352, 24);
  标签2->setTextFormat(Qt::PlainText);

  connect(单选框1, &QRadioButton::clicked, this, [this] { OnCommandLineSaveEachSelected(); });
  connect(单选框2, &QRadioButton::clicked, this, [this] { OnCommandLineMergeSaveSelected(); });
  connect(单选框3, &QRadioButton::clicked, this, [this] { OnCommandLineMergeNoSaveSelected(); });
  connect(按钮1, &QPushButton::clicked, this, [this] { OnCommandLineStartClicked(); });
  connect(按钮2, &QPushButton::clicked, this, [this] { OnCommandLineSkipClicked(); });
  connect(按钮3, &QPushButton::clicked, this, [this] { OnCommandLineExitClicked(); });

  texts_->AddWindowTitle(this, "console.title");
  texts_->Add(单选框1, "console.unit.independent_save");
  texts_->Add(单选框2, "console.unit.merge_save");
  texts_->Add(单选框3, "console.unit.merge_unsave");
  texts_->Add(按钮1, "console.unit.start");
  texts_->Add(按钮2, "console.unit.skip");
  texts_->Add(按钮3, "console.unit.exit");
  texts_->Add(单选框4, "console.unit.catch_track");
  texts_->Add(单选框5, "console.unit.catch_point");
  texts_->Add(标签2, "console.unit.hint");
  ApplyOnFirstActivation(this, [this] { ApplyCommandLineWindowLanguage(); });
}

CommandLineWindow::~CommandLineWindow() = default;

void CommandLineWindow::ApplyCommandLineWindowLanguage() { texts_->Apply(); }

bool CommandLineWindow::OnCommandLineWindowCreated() {
  SizeAndCentreWindow(this, 352, 176, MainWindowInstance());
  AppGlobals& g = Globals();
  g.batch_mode = BatchMode::kNone;
  g.batch_image_kind = BatchImageKind::kTrackArea;
  if (g.open_file_queue.empty()) {
    finished_ = true;
    deleteLater();
    return false;
  }
  标签1->setText(ToCaption(CommandLineCountText(g.open_file_queue.size())));
  show();
  raise();
  activateWindow();
  return true;
}

// Any of the three modes makes the start button usable.
void CommandLineWindow::OnCommandLineSaveEachSelected() { 按钮1->setEnabled(true); }
void CommandLineWindow::OnCommandLineMergeSaveSelected() { 按钮1->setEnabled(true); }
void CommandLineWindow::OnCommandLineMergeNoSaveSelected() { 按钮1->setEnabled(true); }

void CommandLineWindow::OnCommandLineStartClicked() {
  const int radio = 单选框1->isChecked() ? 1 : 单选框2->isChecked() ? 2 : 单选框3->isChecked() ? 3 : 0;
  const BatchChoice choice = BatchChoiceFor(radio, 单选框4->isChecked());
  GoOn(choice.mode, choice.kind);
}

void CommandLineWindow::OnCommandLineSkipClicked() { GoOn(BatchMode::kNone, Globals().batch_image_kind); }

void CommandLineWindow::GoOn(BatchMode mode, BatchImageKind kind) {
  if (finished_) return;
  finished_ = true;
  AppGlobals& g = Globals();
  g.batch_mode = mode;
  g.batch_image_kind = kind;
  hide();
  WriteStartStatus(Translate("console.loading_main", "正在载入主窗口 .."));
  if (load_main_window) load_main_window();
  deleteLater();
}

void CommandLineWindow::OnCommandLineExitClicked() {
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
  QPointer<CommandLineWindow> window = new CommandLineWindow();
  window->OnCommandLineWindowCreated();
  return window;
}

void RunCommandLineBatchOn(MainWindow& window) {
  QPointer<MainWindow> main(&window);
  BatchRunSteps steps;
  steps.show_main_window = [main] {
    if (!main) return;
    main->show();
    main->Area().RaiseMinimap();
  };
  steps.process_events = [] { QApplication::processEvents(QEventLoop::AllEvents, 1); };
  steps.draw_queued_files = DrawQueuedFiles;
  steps.close_main_window = [main] {
    if (main) main->close();
  };
  RunCommandLineBatch(steps);
}

}  // namespace vantorel
