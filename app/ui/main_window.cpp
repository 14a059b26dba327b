/*
 * Builds and runs the program's main window, with the menu, the map area in the centre and the
 * language texts created in the constructor. The constructor also installs function hooks, so
 * shared command, open-file, modal and drawing code can reach this window without knowing its
 * type. OnMainWindowCreated hands RunMainWindowCreation a set of step callbacks (GDI+ session,
 * drawing wiring, minimap, zoom, batch), and LoadMainWindow shows the window only when that
 * reports it running. Closing goes through closeEvent: during a queued drawing run the close is
 * refused and an exit requested; otherwise SaveSettingsAndExit saves once, shuts drawing down, may
 * restart and ends the event loop. The destructor empties the hooks that capture this window.
 */
#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "app/main_commands.h"
#include "app/main_window_creation.h"
#include "app/open_files.h"
#include "app/restart.h"
#include "app/startup.h"
#include "app/ui/about_window.h"
#include "app/ui/auto_update_command.h"
#include "app/ui/command_line_window.h"
#include "app/ui/drawing_wiring.h"
#include "app/ui/fault_notice_window.h"
#include "app/ui/folder_and_language_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/missing_files_window.h"
#include "app/ui/program_main.h"
#include "app/ui/runtime_error_alert.h"
#include "app/ui/settings_windows.h"
#include "app/ui/start_window.h"
#include "app/ui/version_check_command.h"
#include "build_info.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/ace_painter.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/line_set.h"
#include "mapview/draw/map_surface.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/map_png_worker.h"
#include "mapview/ui/menu_style.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/modal_window.h"
#include "state/settings.h"
#include "state/ui/window_texts.h"
#include "windows/draw/image_captures.h"
#include "windows/ui/bdeck_window.h"
#include "windows/ui/cyclone_info_window.h"
#include "windows/ui/remarks_window.h"

namespace vantorel {

namespace {
// A QPointer turns null when the window it watches is destroyed, so MainWindowInstance gives null
// after the window is deleted instead of a dangling pointer.
QPointer<MainWindow> g_main_window;
}

MainWindow::MainWindow() : QMainWindow(nullptr), texts_(std::make_unique<WindowTexts>()) {
  g_main_window = this;
  // With this attribute an accepted close deletes the window, which runs the destructor and its
  // hook resets.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Kestrava"));
  resize(800, 600);
  // The menu must exist before any Connect call below; its items stay disabled until connected, so
  // each Connect here is also what makes that item usable.
  menu_ = new MainMenu(this);
  // Registered before the map area makes the minimap, whose bar follows the main bar's colours.
  RegisterMenuBar(MenuBarOwner::kMain, menuBar());
  area_ = new MapArea(this);
  area_->setObjectName(QStringLiteral("MapArea"));
  setCentralWidget(area_);
  setMouseTracking(true);
  area_->setMouseTracking(true);

  InstallHooks();
  ConnectMapCommands();
  ConnectAutoUpdateCommand(*this);
  menu_->Connect("main.menu.window.fullscreen", [this] { ToggleFullScreen(); });
  menu_->Connect("main.menu.help.appinfo", [this] { ShowAboutWindow(this); });
  menu_->Connect("main.menu.tool.other.lost_check", [] { LoadMissingFilesWindow(); });
  ConnectVersionCheck(*this, *menu_);
  menu_->Connect("main.menu.file.info", [this] {
    // The info window gets a callback that sets the enabled state of its own menu item, so it can
    // keep that item in step with the window.
    LoadCycloneInfoWindow(this, [this](bool enabled) { menu_->Action("main.menu.file.info")->setEnabled(enabled); });
  });
  menu_->Connect("main.menu.file.internet.btk", [this] {
    RunBdeckMenuCommand(this, menu_->Action("main.menu.file.internet.btk"),
                        [](const auto& draw) { RunGuardedDrawing(draw); });
  });
  ConnectFolderSearchAndLanguageCommands(*this);
  ConnectSettingsWindows(*this);

  // Only registered here: the captions are applied on the window's first activation through
  // ApplyMainWindowLanguage, after the language has been chosen.
  texts_->AddWindowTitle(this, "main.title");
  menu_->AddTexts(*texts_);
  texts_->Add(area_->StormNameLabel(), "main.unit.tcname");
  texts_->Add(area_->PositionLabel(), "main.unit.position");
  texts_->Add(area_->AceLabel(), "main.unit.ace");
  texts_->Add(area_->ZoomInButton(), "main.unit.zoom_in");
  texts_->Add(area_->ZoomOutButton(), "main.unit.zoom_out");
  ApplyOnFirstActivation(this, [this] { ApplyMainWindowLanguage(); });
}

MainWindow::~MainWindow() {
  // Hooks into a window that is gone would be dangling.
  CommandHooks() = MainCommandHooks{};
  OpenHooks() = OpenFileHooks{};
  DriverHooks() = DrawingDriverHooks{};
  StopMapPngWorker();
  // Undoes the owner set by the register_runtime_error creation step.
  if (QtServices* services = ProgramQtServices()) services->SetOwner(nullptr);
}

void MainWindow::InstallHooks() {
  MainCommandHooks& hooks = CommandHooks();
  hooks.apply_zoom = [this] { area_->ApplyZoom(); };
  hooks.apply_show_map = [this] { area_->ApplyShowMap(); };
  hooks.draw_line_set = [this] { DrawLineSet(*area_->MapCanvasWidget()); };
  hooks.close_main_window = [this] { close(); };
  hooks.options_changed = [this] { menu_->SyncFromOptions(); };
  hooks.labels_changed = [this] {
    const AppGlobals& g = Globals();
    area_->SetOverlayLabelsVisible(g.position_label_shown, g.storm_name_label_shown, g.ace_label_shown);
  };
  hooks.set_top_menus_enabled = [this](bool enabled) { menu_->SetTopMenusEnabled(enabled); };

  OpenFileHooks& open = OpenHooks();
  // A free function with no captured window, unlike the other hooks here.
  open.draw_queued_files = DrawQueuedFiles;
  ModalWindowHooks& modal = ModalHooks();
  // Returns whether the minimap was visible, so the matching restore_minimap call after a modal
  // window shows it again only if it had been shown.
  modal.hide_minimap = [this] {
    MinimapWindow* minimap = area_->Minimap();
    const bool visible = minimap->isVisible();
    minimap->hide();
    return visible;
  };
  modal.restore_minimap = [this](bool visible) { area_->RestoreMinimap(visible); };
  // The open item is enabled and disabled from the shared open-file code, not by the menu's own
  // lock.
  open.set_open_enabled = [this](bool enabled) { menu_->Action("main.menu.file.open")->setEnabled(enabled); };
  modal.focus_main_window = [this] {
    activateWindow();
    area_->MapCanvasWidget()->setFocus();
    // A window manager raises the window it activates: the minimap goes back above it.
    area_->RaiseMinimap();
  };
  open.repaint_base_map = [this] { area_->RepaintBaseMap(); };
}

void MainWindow::ConnectMapCommands() {
  menu_->Connect("main.menu.window.bak", [] { BackupMapView(true); });
  menu_->Connect("main.menu.window.refresh", [] { RefreshMapView(true); });
  menu_->Connect("main.menu.window.minimap", [this] { area_->ShowMinimap(); });
  menu_->Connect("main.menu.tool.ace.draw", [this] {
    // Painted with a pause per block: an exit meanwhile waits, as it does for a track.
    RunGuardedDrawing([this] { OnMainMenuAceDraw(*area_->MapCanvasWidget()); });
  });
  menu_->Connect("main.menu.tool.catch.all", [] { CaptureWholeMap(); });
  menu_->Connect("main.menu.tool.catch.track", [] { CaptureTrackArea(); });
  menu_->Connect("main.menu.tool.catch.point", [] { CaptureLatestPosition(); });
  menu_->Connect("main.menu.tool.remark", [this] {
    OnMainMenuRemarks(*area_->MapCanvasWidget(), this,
                      [this](const auto& open) { RunModalFromMenu("main.menu.tool.remark", open); });
  });
  // The map area reports right-clicks and zoom steps through these callbacks; the menu that
  // OnMapRightClick picks depends on whether a queued run is active.
  area_->on_map_right_click = [this](const QPoint& global) { OnMapRightClick(global); };
  area_->on_label_right_click = [this](int label, const QPoint& global) { OnLabelRightClick(label, global); };
  // A positive step zooms in, any other step zooms out: step 1 calls OnZoomInClicked, steps 0 and
  // -1 both call OnZoomOutClicked.
  area_->on_zoom_step = [](int step) { step > 0 ? OnZoomInClicked() : OnZoomOutClicked(); };
  area_->on_zoom_text_clicked = [this] {
    if (!ZoomTextMayOpenSettings()) return;
    // The program settings window opens on its display-scale page.
    if (QAction* more = menu_->Action("main.menu.setting.other"); more != nullptr && more->isEnabled()) {
      more->trigger();
      return;
    }
    // A drawing holds the menus: nothing opens, as while the map is drawn, and the next opening
    // starts on its first page.
    Globals().settings_start_page = -1;
    Svc().Beep();
  };
}

void MainWindow::ConnectMinimap() {
  MinimapWindow* minimap = area_->Minimap();
  // Owned by the main window: the window manager keeps it above this one, not behind it.
  minimap->winId();
  winId();
  if (minimap->windowHandle() != nullptr) minimap->windowHandle()->setTransientParent(windowHandle());
  // The minimap's exit items run the same handlers as the main menu's exit submenu.
  minimap->on_exit = [] { OnMainMenuExit(); };
  minimap->on_restart = [] { OnMainMenuRestart(); };
  minimap->on_force_exit = [] { OnMainMenuForceExit(); };
}

void MainWindow::ApplyMainWindowLanguage() { texts_->Apply(); }

void MainWindow::RunModalFromMenu(const std::string& item_key, const std::function<void()>& open_modal) {
  // An empty key means no menu item is tied to the modal window; set_enabled then stays an empty
  // function.
  QAction* item = item_key.empty() ? nullptr : menu_->Action(item_key);
  std::function<void(bool)> set_enabled;
  if (item != nullptr) set_enabled = [item](bool enabled) { item->setEnabled(enabled); };
  RunMenuModal(set_enabled, open_modal);
}

QMenu* MainWindow::OnMapRightClick(const QPoint& global) {
  // While a queued run is active the drawing pop-up replaces the file menu; the menu is returned
  // so callers can inspect what was shown.
  QMenu* menu = Globals().queue_run_active ? menu_->DrawingMenu() : menu_->FileMenu();
  menu->popup(global);
  return menu;
}

QMenu* MainWindow::OnLabelRightClick(int label, const QPoint& global) {
  QMenu* menu = menu_->LabelMenu(label);
  // A label with no menu shows nothing and returns null.
  if (menu != nullptr) menu->popup(global);
  return menu;
}

bool MainWindow::OnMainWindowCreated() {
  CreationSteps steps;
  // Each step is only a callback; RunMainWindowCreation decides whether and in which order they
  // run.
  steps.register_runtime_error = [this] {
    InstallRuntimeErrorAlert();
    if (QtServices* services = ProgramQtServices()) services->SetOwner(this);
  };
  steps.status_line = WriteStartStatus;
  steps.restart_program = RestartProgram;
  steps.end_program = [](int code) { EndProgramAtOnce(code); };
  steps.register_drop_target = [this] { setAcceptDrops(true); };
  steps.gdip_startup = [this] {
    GdipSessionStartup();
    // The drawing run's hooks, the anti-aliased layer and the staging canvas.
    InstallDrawingWiring(
        *area_, *this, [this](bool enabled) { menu_->SetTopMenusEnabled(enabled); },
        [this] { area_->Minimap()->WorldCanvas()->Clear(); });
    StartMapPngWorker();
  };
  steps.show_options = [this] { menu_->SyncFromOptions(); };
  steps.load_form_theme = [this] { area_->LoadFormTheme(); };
  steps.load_minimap = [this] { ConnectMinimap(); };
  // The result of ApplyZoom is handed back to the creation sequence.
  steps.apply_zoom = [this] { return area_->ApplyZoom(); };
  steps.show_minimap = [this] { area_->ShowMinimap(); };
  steps.draw_line_set = [this] { DrawLineSet(*area_->MapCanvasWidget()); };
  steps.restore_canvas = [this](const CanvasPosition& canvas) {
    area_->SetCanvasPosition(canvas.left, canvas.top);
    area_->MapCanvasWidget()->SetPenWidth(2);
    const AppGlobals& g = Globals();
    area_->SetOverlayLabelsVisible(g.position_label_shown, g.storm_name_label_shown, g.ace_label_shown);
    // The labels keep their captions (refreshed with the form theme, before the storm came back):
    // the remembered storm stays in the globals, for the captures, until a track is drawn.
  };
  steps.capture_menu_style = [this] {
    CaptureMenuStyle();
    menu_->SyncFromOptions();  // the scale item follows the applied scale
  };
  steps.show_fault_notice = [this] { ShowFaultNoticeIfNeeded(this); };
  // Handles pending events for at most one millisecond, letting the screen update between creation
  // steps.
  steps.process_events = [] { QApplication::processEvents(QEventLoop::AllEvents, 1); };
  steps.close_start_window = CloseStartWindow;
  steps.run_batch = [this] { RunCommandLineBatchOn(*this); };
  // Any outcome other than kRunning counts as failure, and LoadMainWindow then deletes the window.
  return RunMainWindowCreation(steps, BuiltProgramVersion(), VANTOREL_CONTACT_ADDRESS) == CreationOutcome::kRunning;
}

void MainWindow::ToggleFullScreen() {
  QAction* item = menu_->Action("main.menu.window.fullscreen");
  // The frameless flag doubles as the full-screen marker: without it the window enters full
  // screen, with it the saved state comes back.
  if (!(windowFlags() & Qt::FramelessWindowHint)) {
    // Remembered so that leaving full screen restores maximized or normal state as it was.
    saved_window_state_ = windowState();
    setWindowFlag(Qt::FramelessWindowHint, true);
    // Without a screen the window falls back to an 800 by 600 area.
    const QRect screen = this->screen() != nullptr ? this->screen()->geometry() : QRect(0, 0, 800, 600);
    setWindowState(Qt::WindowNoState);
    setGeometry(0, 0, screen.width(), screen.height());
    // Changing window flags hides a Qt window, so it has to be shown again in both branches.
    show();
    item->setChecked(true);
  } else {
    setWindowFlag(Qt::FramelessWindowHint, false);
    setWindowState(saved_window_state_);
    show();
    item->setChecked(false);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (Globals().queue_run_active) {
    // The run is drawing on this window: let it unwind first, then close.
    RequestExit(ExitKind::kExit);
    event->ignore();
    return;
  }
  SaveSettingsAndExit();
  event->accept();
}

void MainWindow::SaveSettingsAndExit() {
  // Runs once: a second close or exit after saving returns at once, without writing the settings
  // again.
  if (saved_) return;
  saved_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The title shows each stage of shutdown while the wait cursor is up.
  setWindowTitle(QString::fromStdString(SavingSettingsTitle()));
  SaveSettingsForExit(CanvasPosition{area_->MapCanvasWidget()->Left(), area_->MapCanvasWidget()->Top()},
                      [this] { area_->SaveFormTheme(); });
  setWindowTitle(QString::fromStdString(ClosingGdipTitle()));
  StopMapPngWorker();  // "Map.png" is written whole before the program goes
  // GDI+ objects are released only if a session token exists and the session has not already been
  // stopped.
  if (GdiplusToken != 0 && !GdipSessionStopped()) {
    ReleaseMapDrawingObjects();
    GdipSessionShutdown();
  }
  setWindowTitle(QString::fromStdString(ExitingTitle()));
  QApplication::restoreOverrideCursor();
  // A restart is only attempted when one was requested; if it fails the user is warned and the
  // program still exits.
  if (Globals().restart_requested && !RestartProgram()) {
    ShowMessage(Translate("main.cannot_restart", "程序无法重启。程序即将关闭，请手动启动。"),
                Translate("main.cannot_restart.title", "程序无法重启"), MsgButtons::Ok, MsgIcon::Warning);
  }
  // The program ends with the main window, whatever other windows (about, fault notice) are open.
  QCoreApplication::exit(0);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The map area lays itself out again after every move of the window.
  area_->LayoutMainWindow();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Mouse buttons and keyboard modifiers use separate bits in Qt, so they can be combined into one
  // int without clashing.
  area_->OnMinimapCanvasMouseMove(p.x(), p.y(),
                                  static_cast<int>(event->buttons()) | static_cast<int>(event->modifiers()));
  QMainWindow::mouseMoveEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Drags that carry no URLs are not accepted, so no drop event follows for them.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Only local files; anything else would become a bogus path.
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  // The drop is accepted even when no URL was a local file; the handler is only called with at
  // least one path.
  event->acceptProposedAction();
  if (!paths.empty()) OnMainFilesDropped(paths);
}

MainWindow* MainWindowInstance() { return g_main_window.data(); }

MainWindow* LoadMainWindow() {
  auto* window = new MainWindow();
  // A failed creation deletes the window at once and gives the caller null.
  if (!window->OnMainWindowCreated()) {
    delete window;
    return nullptr;
  }
  // The command-line batch's report can end the program: the window is already closing.
  if (window->Ending()) return nullptr;
  // Shown only after every creation step succeeded and no ending is pending.
  window->show();
  // Shown during creation, before the main window: it must not end up underneath it.
  window->Area().RaiseMinimap();
  // Shown first, so the program always has a window open while the start window goes.
  CloseStartWindow();
  return window;
}

}  // namespace vantorel
