#pragma once
// The libjpeg error set-up of the program's JPEG decoders. An error jumps back to the decoder;
// a warning is noted as failing the decode or not by the decoder's rule. libjpeg only warns
// about data that ends early or is corrupt, and fills the rest grey.
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

namespace vantorel {

// Which of libjpeg's warnings fail a decode.
enum class JpegWarnings {
  // Those that mean missing or corrupt data. For the decoding of a whole picture, whose verdict
  // is final: a warning about a header detail (an unknown JFIF revision or Adobe transform, a
  // bad ICC marker, stray bytes before a marker) leaves the pixels whole and the picture shown.
  kDamageFails,
  // Any warning. For a strip of a picture cut at its restart markers: a strip that fails costs
  // only a decoding of the whole picture, which then judges the picture by the rule above, so
  // the strips are kept only when libjpeg met nothing at all amiss in the streams built for them.
  kAnyFails,
};

struct JpegErrorTrap {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it leads back here
  std::jmp_buf jump;       // where an error returns to: the decoder's setjmp
  JpegWarnings rule = JpegWarnings::kDamageFails;
  bool failed = false;  // a warning the rule fails the decode on was given
};

// Points the decoder's error handling at `trap`, under `rule`. The decoder calls
// setjmp(trap.jump) before anything of libjpeg's that may fail, and keeps objects with
// destructors out of that function: the jump skips them.
void TrapJpegErrors(jpeg_decompress_struct& info, JpegErrorTrap& trap, JpegWarnings rule);

}  // namespace vantorel
