/*
 * Gives the full path of the reference-line file in the program folder.
 */
#include "mapview/line_set_file.h"

#include "platform/program_folder.h"

namespace vantorel {

std::string LineSetPath() { return ProgramPath(kLineSetFile); }

}  // namespace vantorel
