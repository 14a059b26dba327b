#pragma once
// Which font family names the drawing layer accepts. Fontconfig answers every name with some
// font, through its generic fallback when nothing else fits; GDI+ refuses a family that is not
// installed. A name is known when an installed font carries it as a family name, or when the
// program's own font configuration (the file FONTCONFIG_FILE names) maps it explicitly, in a
// pattern match on the family or an alias; such a mapping counts even when its target font
// is missing, as fontconfig then still picks the closest face for the Windows name.
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// The family names a fontconfig file maps explicitly: the family strings its <match> blocks
// test for, and the first family of each <alias>. Only this file, not what it includes.
std::vector<std::string> ConfiguredFontFamilies(std::string_view config_text);

// Family names compare as fontconfig compares them: ASCII case and blanks do not count.
bool SameFontFamily(std::string_view a, std::string_view b);

// Whether `name` is installed or mapped by the program's font configuration. Answers are
// kept for the life of the process (fonts are not installed while it runs).
bool FontFamilyKnown(std::string_view name);

}  // namespace vantorel
