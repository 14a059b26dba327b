// Fontconfig loaded ahead on a worker: the load serves the first use, and begin and finish
// may come in any number and order without hanging or leaving a thread behind.
#include "gdiplus/font_config_load.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

namespace vantorel {
namespace {

TEST(FontConfigLoad, ALoadBegunAheadServesTheFirstUse) {
  FinishFontConfigLoad();  // nothing begun: returns at once
  BeginFontConfigLoad();
  BeginFontConfigLoad();  // while one runs: nothing more
  FinishFontConfigLoad();
  FinishFontConfigLoad();
  EXPECT_NE(FcConfigGetCurrent(), nullptr);
  BeginFontConfigLoad();  // left running: joined when the program's statics go
}

}  // namespace
}  // namespace vantorel
