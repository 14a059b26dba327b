/*
 * Routes libjpeg's fatal errors to a longjmp into the decoder's setjmp, and its warnings to a flag
 * the decoder checks, judged by the trap's rule.
 */
#include "mapview/jpeg_error_trap.h"

#include <jerror.h>

namespace vantorel {

namespace {

// This works because manager is the trap's first member and info->err points at it.
JpegErrorTrap& TrapOf(j_common_ptr info) { return *reinterpret_cast<JpegErrorTrap*>(info->err); }

[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(TrapOf(info).jump, 1); }

bool MeansDamage(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      return true;
    default:
      return false;
  }
}

// Levels 0 and up are trace messages, below 0 warnings.
void NoteWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  JpegErrorTrap& trap = TrapOf(info);
  if (trap.rule == JpegWarnings::kAnyFails || MeansDamage(trap.manager.msg_code)) trap.failed = true;
}

}  // namespace

void TrapJpegErrors(jpeg_decompress_struct& info, JpegErrorTrap& trap, JpegWarnings rule) {
  // jpeg_std_error fills in the defaults first; only the exit and message handlers are replaced.
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = JumpBack;
  trap.manager.emit_message = NoteWarning;
  trap.rule = rule;
  trap.failed = false;
}

}  // namespace vantorel
