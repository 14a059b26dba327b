/*
 * Lists the required program files that are missing and decides whether start-up goes on at once,
 * waits for the user, or waits with the exit button disabled. LoadMissingFilesWindow builds the
 * window and runs OnMissingFilesWindowCreated, which runs the check, fills the list and count, and
 * picks the outcome. ContinueAfterFileCheck hides the window, passes the command-line paths on,
 * loads the next window and deletes itself. The shared finished_ flag stops a second hand-over and
 * lets closeEvent accept once the window is done.
 */
#include "app/ui/missing_files_window.h"

#include <algorithm>

#include <dlfcn.h>

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/restart.h"
#include "app/ui/command_line_window.h"
#include "app/ui/main_window.h"
#include "app/ui/start_window.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"

namespace vantorel {

// dladdr finds the shared object that holds QWidget's meta-object, so the name is that of the
// library actually loaded; the literal is used only when dladdr fails or gives no file name.
std::string ToolkitLibraryName() {
  // The widgets library is loaded, or this program would not be running: name it after its file.
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&QWidget::staticMetaObject), &info) != 0 && info.dli_fname != nullptr) {
    return NameOfPath(info.dli_fname);
  }
  return "libQt6Widgets.so.6";
}

// Every child has a fixed place in the 300 by 160 frame: the headline across the top, the list in
// the left 220 pixels, and the count and both buttons in the 80-pixel column on the right.
MissingFilesWindow::MissingFilesWindow()
    : QWidget(nullptr, Qt::Window),
      end_program([](int code) { EndProgramAtOnce(code); }),
      texts_(std::make_unique<WindowTexts>()) {
  // Closing alone does not destroy the window; it goes only through the deleteLater in
  // ContinueAfterFileCheck.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("文件丢失"));
  resize(300, 160);
  headline_label_ = new QLabel(QStringLiteral("警告：以下文件丢失，继续运行某些功能可能出现错误。"), this);
  headline_label_->setGeometry(0, 0, 300, 24);
  headline_label_->setTextFormat(Qt::PlainText);
  missing_list_ = new QListWidget(this);
  missing_list_->setGeometry(0, 24, 220, 136);
  missing_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Double clicks on a list arrive at its viewport, not at the list, so the filter watches the
  // viewport.
  missing_list_->viewport()->installEventFilter(this);
  count_label_ = new QLabel(this);
  count_label_->setGeometry(220, 24, 80, 72);
  count_label_->setTextFormat(Qt::PlainText);
  count_label_->setWordWrap(true);
  count_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  continue_button_ = new QPushButton(QStringLiteral("继续运行"), this);
  continue_button_->setGeometry(220, 96, 80, 32);
  exit_button_ = new QPushButton(QStringLiteral("退出程序"), this);
  exit_button_->setGeometry(220, 128, 80, 32);
  connect(continue_button_, &QPushButton::clicked, this, [this] { ContinueAfterFileCheck(); });
  connect(exit_button_, &QPushButton::clicked, this, [this] { OnMissingFilesExitClicked(); });

  texts_->AddWindowTitle(this, "lost.title");
  texts_->Add(headline_label_, "lost.unit.headline");
  texts_->Add(continue_button_, "lost.unit.continue");
  texts_->Add(exit_button_, "lost.unit.exit");
  ApplyOnFirstActivation(this, [this] { ApplyMissingFilesWindowLanguage(); });
}

MissingFilesWindow::~MissingFilesWindow() = default;

// Worked case: a wrapped height of 40 against 24 gives a grow of 16 (capped at 68, half the list's
// 136). The list then moves from y 24 to 40 and shrinks to 120, and the count label moves down 16.
// The buttons keep their places.
void MissingFilesWindow::ApplyMissingFilesWindowLanguage() {
  texts_->Apply();
  // A headline longer than the window takes a second line; the list and the count below move down.
  if (headline_label_->sizeHint().width() <= headline_label_->width()) return;
  headline_label_->setWordWrap(true);
  const int grow = std::min(headline_label_->heightForWidth(headline_label_->width()) - headline_label_->height(),
                            missing_list_->height() / 2);
  if (grow <= 0) return;
  headline_label_->resize(headline_label_->width(), headline_label_->height() + grow);
  missing_list_->setGeometry(missing_list_->x(), missing_list_->y() + grow, missing_list_->width(),
                             missing_list_->height() - grow);
  count_label_->move(count_label_->x(), count_label_->y() + grow);
}

void MissingFilesWindow::OnMissingFilesWindowCreated() {
  SizeAndCentreWindow(this, 300, 160);
  // The toolkit library always counts as present, since it is already loaded. Every other file is
  // tested under the program folder.
  const FileCheckResult found = CheckRequiredFiles(RequiredFiles(ToolkitLibraryName()), [](const RequiredFile& file) {
    return file.toolkit_library || FileExists(ProgramPath(file.relative_path));
  });
  for (const std::string& item : found.items) missing_list_->addItem(QString::fromStdString(item));
  count_label_->setText(ToCaption(MissingFilesCountText(found.items.size())));

  // The outcome depends on whether an important file is missing and whether a main window already
  // exists, so a check opened from the menu can differ from one at start-up. It is kept for
  // Outcome().
  outcome_ = DecideFileCheck(ImportantFileMissing(), MainWindowInstance() != nullptr);
  switch (outcome_) {
    case FileCheckOutcome::kShowAndWait:
      show();
      break;
    case FileCheckOutcome::kShowWithExitDisabled:
      exit_button_->setEnabled(false);
      show();
      break;
    case FileCheckOutcome::kContinueAtOnce:
      ContinueAfterFileCheck();
      break;
  }
}

void MissingFilesWindow::ContinueAfterFileCheck() {
  // The buttons, closeEvent and the kContinueAtOnce case can each get here; only the first call
  // acts.
  if (finished_) return;
  finished_ = true;
  hide();
  const ContinueTarget target = ContinueTargetFor(MainWindowInstance() != nullptr, CommandLinePaths().size());
  // The paths are queued only when some window will go on to open them.
  if (target != ContinueTarget::kNothing) Globals().open_file_queue = CommandLinePaths();
  if (target == ContinueTarget::kMainWindow) {
    WriteStartStatus(Translate("lost.loading_main", "正在载入主窗口 .."));
    LoadMainWindow();
  } else if (target == ContinueTarget::kCommandLineWindow) {
    // Asked first how to process the files; that window loads the main window.
    LoadCommandLineWindow();
  }
  // After this turn of the event loop, the QPointer returned by LoadMissingFilesWindow turns null.
  deleteLater();
}

void MissingFilesWindow::OnMissingFilesExitClicked() {
  // Set first, so that a close arriving while the program ends is accepted.
  finished_ = true;
  end_program(0);
}

void MissingFilesWindow::OnMissingFilesListDoubleClicked() {
  const QList<QListWidgetItem*> selected = missing_list_->selectedItems();
  // A double click on empty space leaves no selection and shows nothing.
  if (selected.isEmpty()) return;
  ShowMessage(selected.front()->text().toStdString(), Translate("lost.detail.title", "文件信息："), MsgButtons::Ok,
              MsgIcon::Warning);
}

bool MissingFilesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == missing_list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // Let the list select the item under the pointer first, then look at the selection.
    const bool handled = QWidget::eventFilter(watched, event);
    QMetaObject::invokeMethod(
        this, [this] { OnMissingFilesListDoubleClicked(); }, Qt::QueuedConnection);
    return handled;
  }
  return QWidget::eventFilter(watched, event);
}

void MissingFilesWindow::closeEvent(QCloseEvent* event) {
  if (finished_) {
    event->accept();
    return;
  }
  // Closing the frame at start-up would leave the splash with nothing to go on: it ends the
  // program like "退出程序". Opened from the menu, closing is the same as "继续运行".
  event->ignore();
  if (MainWindowInstance() == nullptr) {
    OnMissingFilesExitClicked();
  } else {
    ContinueAfterFileCheck();
  }
}

QPointer<MissingFilesWindow> LoadMissingFilesWindow() {
  // A QPointer, because with kContinueAtOnce the window deletes itself soon after this returns.
  QPointer<MissingFilesWindow> window = new MissingFilesWindow();
  window->OnMissingFilesWindowCreated();
  return window;
}

}  // namespace vantorel
