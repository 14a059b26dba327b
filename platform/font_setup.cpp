#include "platform/font_setup.h"

#include <cstdlib>

#include "platform/file_io.h"
#include "platform/program_folder.h"

namespace vantorel {

std::string ProgramFontConfigPath() { return ProgramPath(kProgramFontConfigName); }

bool UseProgramFontConfig() {
  const std::string ours = ProgramFontConfigPath();
  const char* current = std::getenv("FONTCONFIG_FILE");
  if (current != nullptr && *current != '\0') return ours == current;
  if (!FileExists(ours)) return false;
  // Overwrite is safe here: the variable was empty or unset.
  return ::setenv("FONTCONFIG_FILE", ours.c_str(), 1) == 0;
}

}  // namespace vantorel
