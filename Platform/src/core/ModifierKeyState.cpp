#include <platform/ModifierKeyState.h>

#include "linux/X11ModifierKeyState.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<const ModifierKeyState> current;
    // Kept alive for the process: callers may still hold a reference from before a swap.
    std::vector<std::shared_ptr<const ModifierKeyState>> retired;
};

Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

const ModifierKeyState& ModifierKeyState::current() {
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    if (!state.current) {
        state.current = linux_backend::x11ModifierKeyState();
        // Without a display no key can be seen down.
        if (!state.current) state.current = std::make_shared<ScriptedModifierKeyState>(std::set<std::uint16_t>{});
    }
    return *state.current;
}

void ModifierKeyState::setCurrent(std::shared_ptr<const ModifierKeyState> modifierState) {
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    if (state.current) state.retired.push_back(std::move(state.current));
    state.current = std::move(modifierState);
}

}  // namespace platform
