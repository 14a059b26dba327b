/*
 * Keeps the installed anti-aliased layer in one process-wide pointer, shows the save-failure box
 * with translated text, and reads the shared look switches through the view-mode settings reader.
 */
#include "mapview/draw/anti_aliased_layer.h"

#include "platform/services.h"
#include "state/language.h"
#include "state/settings.h"

namespace vantorel {

namespace {
// Set only through SetAntiAliasedLayer, which stores the pointer as given; nothing here deletes
// it.
AntiAliasedLayer* g_layer = nullptr;
}

AntiAliasedLayer* CurrentAntiAliasedLayer() { return g_layer; }
void SetAntiAliasedLayer(AntiAliasedLayer* layer) { g_layer = layer; }

void ShowAntiAliasedSaveFailure(const std::string& status_text) {
  static constexpr const char* kText =
      "GDI+模式下绘画出现问题。内存不足是可能导致出现问题的原因之一。\r\n问题描述：\r\n%s";
  ShowMessage(TranslateFormat("main.gp_drawing_exception", kText, {status_text}),
              Translate("main.gp_drawing_exception.title", "路径绘画失败"), MsgButtons::Ok, MsgIcon::Error);
}

AntiAliasedSwitches ReadAntiAliasedSwitches() { return ReadViewModeSettings(SettingsPath()); }

}  // namespace vantorel
