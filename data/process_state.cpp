#include "data/process_state.h"

namespace vt {

ProcessState& processState()
{
    static ProcessState state;
    return state;
}

} // namespace vt
