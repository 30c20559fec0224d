/*
 * Supplies the process-wide keyboard layout, found on first use and replaceable through
 * setCurrent().
 */
#include <platform/KeyboardLayout.h>

#include "core/InstalledBackend.h"

#include "linux/input/XkbKeyboardLayout.h"

#include <cstdlib>

namespace platform {

namespace {

// Tries the X11 layout, then the one named in the environment, then "us", so the result is not
// left null for want of a display. It runs while InstalledBackend holds its mutex and must not
// call current() or setCurrent(), which would lock it again.
std::shared_ptr<const KeyboardLayout> systemLayout() {
    if (auto layout = linux_backend::x11KeyboardLayout()) return layout;
    const char* name = std::getenv("XKB_DEFAULT_LAYOUT");
    if (name && *name) {
        if (auto layout = linux_backend::namedKeyboardLayout(name)) return layout;
    }
    if (auto layout = linux_backend::namedKeyboardLayout("us")) return layout;
    return KeyboardLayout::builtInUS();  // no XKB data installed
}

}  // namespace

const KeyboardLayout& KeyboardLayout::current() { return detail::installedBackend<KeyboardLayout>().current(systemLayout); }

void KeyboardLayout::setCurrent(std::shared_ptr<const KeyboardLayout> layout) { detail::installedBackend<KeyboardLayout>().install(std::move(layout)); }

std::shared_ptr<const KeyboardLayout> KeyboardLayout::xkb(const std::string& layoutName, const std::string& variant) {
    return linux_backend::namedKeyboardLayout(layoutName, variant);
}

}  // namespace platform
