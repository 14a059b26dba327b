#pragma once
// The main window's "&A.自动更新（F12）": opens the automatic-update window (or shows it again
// when it was only hidden), gives it the main-window controls a started run disables, runs
// each cycle as a guarded drawing run, and lets an exit asked for during a cycle cancel the
// transfer the cycle waits for, so the cycle ends at its next step and the program closes. The
// drawing-time menu's stop ends a cycle the same way; the run goes on with its next cycle.
namespace vantorel {

class MainWindow;

void ConnectAutoUpdateCommand(MainWindow& window);

// The five main-menu items ("&O.打开热带气旋路径文件（Ctrl+O）", "&I.从网络获取路径数据" with the
// Ctrl+F1 item inside it, "&C.清除路径数据（F1）", "&R.备注标记（F4）", "&P.显示比例") and the zoom
// controls (the + and - buttons and the zoom text between them), enabled or disabled together.
void SetAutoUpdateLockedControlsEnabled(MainWindow& window, bool enabled);

}  // namespace vantorel
