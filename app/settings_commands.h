#pragma once
// The menu commands that open the settings windows, as far as they need no window: which
// page or label the window opens on.
namespace vantorel {

// "&S.模式设置": sets view_mode_page to 0 in the VKSR look, 1 in the WikiProject look; the plain look
// keeps the page shown last.
void PrepareViewModeSettings();

// The three "&P.自定义": set label_settings_target to the label of index `label` (0 position,
// 1 storm, 2 ACE, as the pop-ups number them); another index changes nothing.
void PrepareLabelSettings(int label);

}  // namespace vantorel
