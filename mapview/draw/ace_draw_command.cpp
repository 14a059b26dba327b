// The ACE draw menu command, apart from the painter so that programs using only the
// painter do not pull in the built-in mask.
#include "mapview/draw/ace_painter.h"
#include "mapview/ocean_mask.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"

namespace vantorel {

ColourRaster OceanMaskRaster() {
  ColourRaster mask;
  const std::uint8_t* rgb = OceanMaskRgb();
  if (!rgb) return mask;
  mask.width = kOceanMaskWidth;
  mask.height = kOceanMaskHeight;
  mask.colours.resize(static_cast<std::size_t>(kOceanMaskWidth) * kOceanMaskHeight);
  for (std::size_t i = 0; i < mask.colours.size(); ++i) {
    mask.colours[i] = Rgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  }
  return mask;
}

void OnMainMenuAceDraw(Canvas& map_canvas) {
  static constexpr const char* kText =
      "确定将ACE分布数据绘画到地图上？\n原先的路径及文本数据将可能被覆盖。\n当前分块大小：%d°";
  const int size = Globals().ace_block_size;
  const std::string text = TranslateFormat("main.ace_draw", kText, {std::int64_t{size}});
  if (ShowMessage(text, Translate("main.ace_draw.title", "ACE区域绘画？"), MsgButtons::OkCancel, MsgIcon::Question) !=
      MsgResult::Ok) {
    return;
  }
  map_canvas.SetPenStyle(kPenSolid);
  // A missing or damaged ramp reads as black; the command still runs to the end.
  ColourRaster ramp;
  if (auto bytes = ReadWholeFile(ProgramPath("ACEColor.bmp"), kMaxAceColorBitmapBytes)) {
    if (auto decoded = DecodeBmp(*bytes)) ramp = std::move(*decoded);
  }
  PaintAceGrid(map_canvas, GlobalAceGrid(), size, ramp, OceanMaskRaster());
}

}  // namespace vantorel
