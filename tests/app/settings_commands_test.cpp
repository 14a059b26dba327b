#include "app/settings_commands.h"

#include <gtest/gtest.h>

#include "state/globals.h"

namespace vantorel {
namespace {

// The label pop-ups pass their label's index; the window opens on that label's page, and an
// index outside the three leaves the page chosen before.
TEST(SettingsCommandsTest, LabelSettingsOpenOnTheLabelOfTheIndex) {
  const struct {
    int index;
    OverlayLabel before;
    OverlayLabel after;
  } cases[] = {
      {0, OverlayLabel::kAce, OverlayLabel::kPosition},        {1, OverlayLabel::kPosition, OverlayLabel::kStormName},
      {2, OverlayLabel::kPosition, OverlayLabel::kAce},        {-1, OverlayLabel::kStormName, OverlayLabel::kStormName},
      {3, OverlayLabel::kStormName, OverlayLabel::kStormName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ResetGlobals();
    Globals().label_settings_target = c.before;
    PrepareLabelSettings(c.index);
    EXPECT_EQ(Globals().label_settings_target, c.after);
    EXPECT_EQ(OverlayLabelIndex(c.after), c.index >= 0 && c.index < 3 ? c.index : OverlayLabelIndex(c.before));
  }
  ResetGlobals();
}

}  // namespace
}  // namespace vantorel
