// The state of a fuzzing process, for its whole life: one run of inputs shares it, as a run of
// the program does.
#include "platform/core/ProcessState.h"

namespace {

const platform::ProcessState processState;

} // namespace
