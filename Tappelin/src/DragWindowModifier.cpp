#include <tappelin/DragWindowModifier.h>

#include <tappelin/SiriRemoteTappelinPanel.h>
#include <tappelin/TappelinNotifications.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/SyntheticInput.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WindowPort.h>

#include <base/NotificationCenter.h>

namespace tappelin {

namespace {

void postWindowDidMove() { base::NotificationCenter::defaultCenter().post(TappelinNotifications::siriRemoteKeyboardWindowDidMove()); }

// The pointer through a connection of its own, opened at the first drag on the display of then.
// X11 by nature, on Wayland too: the drag holds a button on our own panel window, so the X server
// (XWayland) follows the pointer throughout, whichever device moves it.
DragWindowModifier::PointerLocation serverPointer() {
    auto input = std::make_shared<std::shared_ptr<platform::SyntheticInput>>();
    return [input]() -> std::optional<platform::Point> {
        if (!*input) *input = platform::makeX11SyntheticInput();
        auto location = *input ? (*input)->pointerLocation() : std::nullopt;
        if (!location) return std::nullopt;
        return DragWindowModifier::overlayLocation(*location);
    };
}

platform::ui::WindowPort* firstVisiblePanelWindow() {
    SiriRemoteTappelinPanel* panel = SiriRemoteTappelinPanel::firstVisible();
    return panel ? &panel->window() : nullptr;
}

}  // namespace

DragWindowModifier::DragWindowModifier(bool isEnabled, PanelLookup panel, PointerLocation pointer)
    : isEnabled_(isEnabled),
      panel_(panel ? std::move(panel) : PanelLookup(firstVisiblePanelWindow)),
      pointer_(pointer ? std::move(pointer) : serverPointer()) {}

void DragWindowModifier::dragChanged() {
    if (!isEnabled_) return;
    platform::ui::WindowPort* window = panel_();
    if (!window) return;
    if (!startLocation_) startLocation_ = pointer_();
    const auto p = pointer_();
    if (!startLocation_ || !p) return;
    platform::Rect frame = window->frame();
    frame.origin = {frame.origin.x + p->x - startLocation_->x, frame.origin.y + p->y - startLocation_->y};
    window->setFrame(frame);
    mirelunestorage::StorageKeys.keyboardX.write(frame.origin.x);
    mirelunestorage::StorageKeys.keyboardY.write(frame.origin.y);
    postWindowDidMove();
    startLocation_ = p;
}

void DragWindowModifier::dragEnded() {
    if (!isEnabled_) return;
    startLocation_.reset();
    postWindowDidMove();
}

platform::Point DragWindowModifier::overlayLocation(platform::Point global) {
    const double primaryHeight = platform::ui::Screen::main().frame.size.height;
    return {global.x, primaryHeight - global.y};
}

}  // namespace tappelin
