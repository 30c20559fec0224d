/*
 * Chooses the screens that overlays appear on: all of them, or the single one that has the user's
 * focus. The focused screen comes from a chain of hints, from the key window through another
 * application's frontmost window and the mouse to the main screen, and the first hint that names a
 * screen wins. Window, screen and mouse state arrives through callables in the sources argument,
 * and an unset one counts as no answer.
 */
#include <mirelunefeature/dashboard/OverlayScreenTargeting.h>

namespace mirelunefeature::OverlayScreenTargeting {

namespace {

using platform::ui::Screen;

template <class Source>
auto ask(const Source& source) -> decltype(source()) {
    return source ? source() : decltype(source()){};
}

// A missing field rules a window out, and so does a side of exactly 40.
bool qualifies(const platform::OnScreenWindow& window, std::int64_t ownProcess) {
    return window.layer && *window.layer == 0 && window.alpha && *window.alpha > 0.01 && window.ownerProcessIdentifier &&
           *window.ownerProcessIdentifier != ownProcess && window.bounds && window.bounds->size.width > 40 && window.bounds->size.height > 40;
}

}  // namespace

std::vector<Screen> overlayTargetScreens(bool showOnAllScreens, const OverlayScreenSources& sources) {
    if (showOnAllScreens) {
        if (auto screens = ask(sources.screens); !screens.empty()) return screens;
    } else if (auto focused = focusedScreen(sources)) {
        return {*focused};
    }
    if (auto main = ask(sources.mainScreen)) return {*main};
    return {};
}

std::optional<Screen> focusedScreen(const OverlayScreenSources& sources) {
    if (auto key = ask(sources.keyWindowScreen)) return key;
    if (auto frontmost = frontmostWindowScreen(sources)) return frontmost;
    const auto screens = ask(sources.screens);
    if (const auto mouse = ask(sources.mouseLocation))
        if (auto under = platform::ui::screenContaining(*mouse, screens)) return under;
    if (auto main = ask(sources.mainScreen)) return main;
    if (!screens.empty()) return screens.front();
    return std::nullopt;
}

// A window whose centre lies on no screen is passed over, and the next in list order is tried.
std::optional<Screen> frontmostWindowScreen(const OverlayScreenSources& sources) {
    const auto windows = ask(sources.windowList);
    if (!windows) return std::nullopt;
    const auto screens = ask(sources.screens);
    const double referenceHeight = screens.empty() ? 0 : screens.front().frame.maxY();
    for (const auto& window : *windows) {
        if (!qualifies(window, sources.ownProcessIdentifier)) continue;
        const platform::Rect& bounds = *window.bounds;
        // Window bounds count down from the top of the first screen while screens count up, so y
        // is flipped: with a reference of 1000, y 100 and height 200, the centre is 1000 - 100 -
        // 200 + 100 = 800.
        const platform::Point centre{bounds.minX() + bounds.size.width * 0.5,
                                     referenceHeight - bounds.minY() - bounds.size.height + bounds.size.height * 0.5};
        if (auto screen = platform::ui::screenContaining(centre, screens)) return screen;
    }
    return std::nullopt;
}

}  // namespace mirelunefeature::OverlayScreenTargeting
