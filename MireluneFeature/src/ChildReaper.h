#pragma once

#include <sys/types.h>

namespace mirelunefeature {

// Collects children nobody waits for any more, so they leave no zombie. Each adopted child gets
// a detached thread that waits until it ends, however long it runs on.
namespace ChildReaper {
void adopt(pid_t child);
}

}  // namespace mirelunefeature
