#pragma once

#include <utility>

namespace vantorel {

// Runs a hook the windows install for the routines, with its arguments. A test or an
// unattended run leaves some out, and a hook left out is a step with nothing to do.
template <typename Hook, typename... Args>
void RunHook(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace vantorel
