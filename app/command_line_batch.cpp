/*
 * Runs the batch that files given on the command line start, and maps the command-line window's
 * choices to batch settings. RunCommandLineBatch reads Globals().batch_mode. It drives the main
 * window through the supplied steps, skips the report when an exit became pending during drawing,
 * and otherwise asks through Report whether to go on. It resets the mode so the batch runs once.
 */
#include "app/command_line_batch.h"

#include <cstdint>

#include "app/main_commands.h"
#include "platform/optional_hook.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"

namespace vantorel {

namespace {

// The end-of-run report; true when the program is to go on.
bool Report(BatchMode mode) {
  // Each mode's text key also names its caption key.
  MessageRequest box;
  box.icon = MsgIcon::Information;
  std::string key;
  if (mode == BatchMode::kSaveEach) {
    key = "main.map_automatic_saved";
    box.text = Translate(key, "路径绘画完成。所有图片被各自保存为文件名＋“.png”的文件中。\\n是否继续运行程序？");
    box.buttons = MsgButtons::YesNo;
  } else if (mode == BatchMode::kMergeSave) {
    key = "main.map_manual_saved";
    box.text = Translate(key, "路径绘画完成。地图被保存为您刚刚所选择的文件。\\n是否继续运行程序？");
    box.buttons = MsgButtons::YesNo;
  } else {
    key = "main.map_not_saved";
    box.text = Translate(key, "路径绘画完成。");
    box.buttons = MsgButtons::Ok;
  }
  // The caption key is the text key plus ".title", e.g. "main.map_not_saved.title".
  box.caption = Translate(key + ".title", "文件操作");
  const MsgResult answer = Svc().MessageBox(box);
  // An Ok-only box always means go on; a Yes/No box goes on only on Yes.
  return box.buttons == MsgButtons::Ok || answer == MsgResult::Yes;
}

}  // namespace

BatchChoice BatchChoiceFor(int mode_radio, bool track_area_kind) {
  BatchChoice choice;
  // Relies on the modes from kSaveEach to kMergeNoSave being contiguous values. Any radio outside
  // them, such as 0 or 4, leaves the mode at kNone.
  if (mode_radio >= static_cast<int>(BatchMode::kSaveEach) && mode_radio <= static_cast<int>(BatchMode::kMergeNoSave)) {
    choice.mode = static_cast<BatchMode>(mode_radio);
  }
  choice.kind = track_area_kind ? BatchImageKind::kTrackArea : BatchImageKind::kLatestPosition;
  return choice;
}

std::string CommandLineCountText(std::size_t files) {
  // The count is passed as a 64-bit integer for the format arguments.
  return TranslateFormat("console.multiple_file", "您正在将 %d 个文件用此程序打开。请选择处理方式：",
                         {static_cast<std::int64_t>(files)});
}

BatchRunOutcome RunCommandLineBatch(const BatchRunSteps& steps) {
  AppGlobals& g = Globals();
  const BatchMode mode = g.batch_mode;
  if (mode == BatchMode::kNone) return BatchRunOutcome::kNoBatch;

  // Messages are handled after showing and after drawing, so the window paints before the drawing
  // and an exit chosen during it is seen below.
  RunHook(steps.show_main_window);
  RunHook(steps.process_events);
  RunHook(steps.draw_queued_files);
  RunHook(steps.process_events);
  // Set by RequestExit while the drawing run was active.
  if (PendingExit()) {
    // The user left during the drawing: no report to answer, the exit goes ahead.
    g.batch_mode = BatchMode::kNone;
    FinishPendingExit();
    return BatchRunOutcome::kEnding;
  }

  // The attention signal lasts exactly as long as the report box is open.
  Svc().Alert();
  const bool go_on = Report(mode);
  Svc().StopAlert();
  // Later runs behave normally; the kind keeps its value.
  g.batch_mode = BatchMode::kNone;
  if (go_on) return BatchRunOutcome::kContinue;
  // Reached only when a Yes/No report was answered with anything but Yes.
  RunHook(steps.close_main_window);
  return BatchRunOutcome::kEnding;
}

}  // namespace vantorel
