#include <platform/KeyboardLayout.h>

#include "linux/XkbKeyboardLayout.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<const KeyboardLayout> current;
    // Layouts handed out by reference stay alive for the process, so a reference taken before
    // a test swaps the layout never dangles.
    std::vector<std::shared_ptr<const KeyboardLayout>> retired;
};

Installed& installed() {
    static Installed state;
    return state;
}

std::shared_ptr<const KeyboardLayout> systemLayout() {
    if (auto layout = linux_backend::x11KeyboardLayout()) return layout;
    const char* name = std::getenv("XKB_DEFAULT_LAYOUT");
    if (name && *name) {
        if (auto layout = linux_backend::namedKeyboardLayout(name)) return layout;
    }
    if (auto layout = linux_backend::namedKeyboardLayout("us")) return layout;
    return FixedKeyboardLayout::us();  // no XKB data installed
}

}  // namespace

const KeyboardLayout& KeyboardLayout::current() {
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    if (!state.current) state.current = systemLayout();
    return *state.current;
}

void KeyboardLayout::setCurrent(std::shared_ptr<const KeyboardLayout> layout) {
    auto& state = installed();
    std::lock_guard lock(state.mutex);
    if (state.current) state.retired.push_back(std::move(state.current));
    state.current = std::move(layout);
}

std::shared_ptr<const KeyboardLayout> KeyboardLayout::xkb(const std::string& layoutName) {
    return linux_backend::namedKeyboardLayout(layoutName);
}

}  // namespace platform
