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

platform::ui::WindowPort* firstVisiblePanelWindow() {
    SiriRemoteTappelinPanel* panel = SiriRemoteTappelinPanel::firstVisible();
    return panel ? &panel->window() : nullptr;
}

}  // namespace

DragWindowModifier::DragWindowModifier(bool isEnabled, PanelLookup panel, PointerLocation pointer)
    : isEnabled_(isEnabled),
      panel_(panel ? std::move(panel) : PanelLookup(firstVisiblePanelWindow)),
      pointer_(pointer ? std::move(pointer) : PointerLocation(overlayPointerLocation)) {}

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

std::optional<platform::Point> DragWindowModifier::overlayPointerLocation() {
    static const std::shared_ptr<platform::SyntheticInput> input = platform::makeX11SyntheticInput();
    auto location = input ? input->pointerLocation() : std::nullopt;
    if (!location) return std::nullopt;
    const double primaryHeight = platform::ui::Screen::main().frame.size.height;
    return platform::Point{location->x, primaryHeight - location->y};
}

}  // namespace tappelin
