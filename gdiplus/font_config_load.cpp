#include "gdiplus/font_config_load.h"

#include <fontconfig/fontconfig.h>

#include "platform/ahead_work.h"

namespace vantorel {

namespace {
AheadWork& Loader() {
  static AheadWork loader;
  return loader;
}
}  // namespace

// A failed load is fontconfig's own to report again when Qt asks it.
void BeginFontConfigLoad() {
  Loader().Begin([] { (void)FcInit(); });
}

void FinishFontConfigLoad() { Loader().Finish(); }

}  // namespace vantorel
