/*
 * Reads, range-checks and applies the three overlay labels' colours and font sizes, and shows the
 * error box for a bad size.
 */
#include "windows/label_settings.h"

#include "platform/services.h"
#include "platform/text.h"
#include "state/language.h"

namespace vantorel {

// The text is trimmed before the number is read and then truncated, so a box reading "0" fails
// LabelFontSizeAllowed.
int ReadLabelFontSize(std::string_view text) { return TruncToInt(ReadNumber(TrimView(text))); }

bool LabelFontSizeAllowed(int points) { return points >= kMinLabelFontSize && points <= kMaxLabelFontSize; }

int ApplyLabelSettings(const std::array<LabelSettingsEntry, 3>& entries, const OverlayLabelAccess& labels) {
  for (int i = 0; i < 3; ++i) {
    const LabelSettingsEntry& entry = entries[static_cast<std::size_t>(i)];
    const int size = ReadLabelFontSize(entry.size_text);
    if (!LabelFontSizeAllowed(size)) return i;
    // Only the low 24 colour bits are passed on. With no setter, the sizes are still checked but
    // nothing is applied.
    if (labels.set) labels.set(i, entry.colour & 0xFFFFFFu, size);
  }
  return -1;
}

void ShowLabelSizeOverflow() {
  ShowMessage(Translate("label.size_overflow", "字体大小必须在1-99的整数之间！"),
              Translate("label.size_overflow.title", "无效的数字"), MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace vantorel
