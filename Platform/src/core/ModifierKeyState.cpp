/*
 * Supplies the process-wide view of which keys are down, choosing X11 or a stand-by that reports
 * none on first use.
 */
#include <platform/ModifierKeyState.h>

#include "core/InstalledBackend.h"

#include "linux/x11/X11ModifierKeyState.h"

namespace platform {

namespace {

class NothingDown final : public ModifierKeyState {
public:
    bool isKeyDown(std::uint16_t) const override { return false; }
};

std::shared_ptr<const ModifierKeyState> systemModifierKeyState() {
    if (auto state = linux_backend::x11ModifierKeyState()) return state;
    // Without a display no key can be seen down.
    return std::make_shared<NothingDown>();
}

}  // namespace

const ModifierKeyState& ModifierKeyState::current() { return detail::installedBackend<ModifierKeyState>().current(systemModifierKeyState); }

// Null brings systemModifierKeyState() back into play at the next current(), which then looks for
// a display again.
void ModifierKeyState::setCurrent(std::shared_ptr<const ModifierKeyState> modifierState) {
    detail::installedBackend<ModifierKeyState>().install(std::move(modifierState));
}

}  // namespace platform
