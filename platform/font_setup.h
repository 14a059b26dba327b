#pragma once
// Fonts: the program folder carries a fontconfig file that maps the Windows face names the
// program asks for ("黑体", "宋体", "楷体_GB2312", "Microsoft YaHei", "Microsoft YaHei UI",
// "Verdana", "Consolas") to installed fonts. Qt and libgdiplus both find their fonts through
// fontconfig, which reads FONTCONFIG_FILE once, when it first initialises.
#include <string>

namespace vantorel {

// The name of the fontconfig file in the program folder.
inline constexpr const char* kProgramFontConfigName = "fonts.conf";

// ProgramPath(kProgramFontConfigName).
std::string ProgramFontConfigPath();

// Points FONTCONFIG_FILE at the program folder's fontconfig file, unless the user has set
// FONTCONFIG_FILE already (theirs wins) or the file is missing (the system configuration then
// serves). Returns true when FONTCONFIG_FILE names the program's file afterwards.
// Call it first thing in main: before QApplication is built, before libgdiplus is loaded and
// before any thread starts (it changes the environment).
bool UseProgramFontConfig();

}  // namespace vantorel
