/*
 * Reaps each adopted child on a detached thread, ignoring process IDs below 1.
 */
#include "ChildReaper.h"

#include "pty/CPty.h"

#include <thread>

namespace mirelunefeature {

void ChildReaper::adopt(pid_t child) {
    if (child < 1) return;
    std::thread([child] { cpty_wait_blocking(child); }).detach();
}

}  // namespace mirelunefeature
