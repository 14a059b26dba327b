/*
 * Checks a converter's output name and writes one byte string to its kept copy, the fixed file in
 * the program folder and an optional target. Each outcome goes into a ConverterWriteResult flag
 * that callers can combine with AllWritten.
 */
#include "tracks/converter_output.h"

#include <string>

#include "platform/file_io.h"
#include "platform/program_folder.h"

namespace vantorel {

bool IsSingleFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The view is given an explicit length of 3 so the NUL is one of the searched characters; a
  // plain literal would end at it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

ConverterWriteResult WriteConverterOutput(KeptCopy kept, std::string_view fixed_name, std::string_view name,
                                          std::string_view target, std::string_view bytes) {
  ConverterWriteResult result;
  const std::string fixed_path = ProgramPath(fixed_name);
  RemoveFile(fixed_path);
  if (!IsSingleFileName(name)) return result;
  result.name_accepted = true;

  MakeDirectoryPath(ProgramPath(KeptCopyFolder(kept)));  // a failure shows as a failed write below
  // Each write is tried even when an earlier one failed, so every flag reports only its own file.
  result.kept_copy_written = WriteFileAtomic(KeptCopyFile{kept, std::string(name)}.Path(), bytes);
  result.fixed_file_written = WriteFileAtomic(fixed_path, bytes);
  // A NUL inside the target would silently name another file.
  if (target.find('\0') != std::string_view::npos) return result;
  result.target_written = target.empty() || WriteFileAtomic(std::string(target), bytes);
  return result;
}

}  // namespace vantorel
