#pragma once
// The main-menu commands that open the settings windows modally over the main window: the
// view-mode window, the label settings window from the three label pop-ups, the capture
// settings window and the program settings window (also from the zoom text).
namespace vantorel {

class MainWindow;

// Connects the menu items of those windows; called once while the main window is built.
void ConnectSettingsWindows(MainWindow& window);

// The commands themselves (also run by the program settings window's buttons).
void OnMainMenuViewModeSettings(MainWindow& window);
void OnLabelMenuModify(MainWindow& window, int label);
void OnMainMenuCaptureSettings(MainWindow& window);
// "&O.更多设置（F5）", also run by the zoom text (which first sets settings_start_page to kSettingsZoomPage).
void OnMainMenuMoreSettings(MainWindow& window);

}  // namespace vantorel
