/*
 * Answers whether a font family name is usable, and FontFamilyKnown keeps each answer for the life
 * of the process. A name counts when it matches a family that the program's fontconfig file maps,
 * ignoring ASCII case and spaces, or when fontconfig lists an installed font with that family. The
 * file is read once and scanned by plain substring search rather than an XML parser: Between cuts
 * out each element, Trimmed strips blanks and undoes entities, and ConfiguredFontFamilies gathers
 * the names.
 */
#include "gdiplus/font_names.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/text.h"

namespace vantorel {

namespace {

// The text between `open` and `close` that follows `from`, with its end; npos when none.
std::string_view Between(std::string_view text, std::size_t from, std::string_view open, std::string_view close,
                         std::size_t* end) {
  // The search finds open from `from`, then close after it. For open "<string>" over "<string>
  // Arial </string>" it returns " Arial " and sets *end just past "</string>". On either miss *end
  // is left as it was, so callers set it to 0 first and read 0 as not found.
  const std::size_t start = text.find(open, from);
  if (start == std::string_view::npos) return {};
  const std::size_t inner = start + open.size();
  const std::size_t stop = text.find(close, inner);
  if (stop == std::string_view::npos) return {};
  *end = stop + close.size();
  return text.substr(inner, stop - inner);
}

// The five entities of XML; fontconfig files need no others.
std::string Unescape(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  // The text is read in one left-to-right pass, so replaced text is never scanned again:
  // "&amp;lt;" becomes "&lt;", not "<". An entity not in the table, such as "&#65;", is copied
  // unchanged.
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        out.push_back(c);
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(text[i++]);
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return Unescape(text.substr(first, last - first + 1));
}

bool Installed(const std::string& name) {
  // FcFontList adds no fallback font. With only FC_FAMILY in the pattern it lists just the fonts
  // carrying that family, and none for an absent one. A failed allocation at any step counts as
  // not installed.
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
  FcFontSet* fonts = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

bool Configured(std::string_view name) {
  // Read once: the file is the program's and does not change while it runs.
  static const std::vector<std::string> families = [] {
    // If FONTCONFIG_FILE is unset or empty, or the file cannot be read, there are no configured
    // names at all.
    const char* file = std::getenv("FONTCONFIG_FILE");
    if (!file || !*file) return std::vector<std::string>{};
    return ConfiguredFontFamilies(ReadWholeFile(file, kMaxFontConfigBytes).value_or(std::string()));
  }();
  for (const std::string& family : families) {
    if (SameFontFamily(family, name)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ConfiguredFontFamilies(std::string_view text) {
  std::vector<std::string> families;
  // <test ... name="family" ...><string>NAME</string></test>
  for (std::size_t at = 0; (at = text.find("<test", at)) != std::string_view::npos;) {
    std::size_t end = 0;
    const std::string_view element = Between(text, at, "<test", "</test>", &end);
    // If no "</test>" follows this <test>, no later one can be closed either, so the scan stops.
    if (end == 0) break;
    const std::size_t tag_end = element.find('>');
    if (tag_end != std::string_view::npos &&
        element.substr(0, tag_end).find("name=\"family\"") != std::string_view::npos) {
      std::size_t string_end = 0;
      const std::string_view value = Between(element, tag_end, "<string>", "</string>", &string_end);
      if (string_end != 0) families.push_back(Trimmed(value));
    }
    at = end;
  }
  // <alias ...><family>NAME</family> <prefer>...</prefer></alias>
  for (std::size_t at = 0; (at = text.find("<alias", at)) != std::string_view::npos;) {
    std::size_t end = 0;
    const std::string_view element = Between(text, at, "<alias", "</alias>", &end);
    if (end == 0) break;
    std::size_t family_end = 0;
    const std::string_view value = Between(element, 0, "<family>", "</family>", &family_end);
    if (family_end != 0) families.push_back(Trimmed(value));
    at = end;
  }
  std::erase_if(families, [](const std::string& f) { return f.empty(); });
  return families;
}

bool SameFontFamily(std::string_view a, std::string_view b) {
  const auto next = [](std::string_view s, std::size_t& i) -> int {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) return -1;
    const char c = s[i++];
    return static_cast<unsigned char>(AsciiLowerChar(c));
  };
  std::size_t i = 0, j = 0;
  for (;;) {
    // Spaces are skipped and letters lowered on both sides. "Times New Roman" and "timesnewroman"
    // step through equal codes and reach -1 together, giving true. "Arial" against "Arial Black"
    // meets -1 against 'b', giving false.
    const int x = next(a, i), y = next(b, j);
    if (x != y) return false;
    if (x < 0) return true;
  }
}

bool FontFamilyKnown(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, bool> answers;
  const std::string key(name);
  {
    std::lock_guard lock(mutex);
    if (const auto it = answers.find(key); it != answers.end()) return it->second;
  }
  // The lock is not held while fontconfig is asked, so two threads may work out the same name at
  // once. Both reach the same answer, and the later store writes it again. An empty name is false
  // without asking fontconfig.
  const bool known = !key.empty() && (Configured(key) || Installed(key));
  std::lock_guard lock(mutex);
  answers[key] = known;
  return known;
}

}  // namespace vantorel
