#pragma once

#include <platform/ui/Notifier.h>

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdint>
#include <string_view>

namespace platform::ui {

// Whether a client owns the selection `<prefix><screen>` of the application's X screen (a
// manager's claim, as _NET_WM_CM_S0 or _NET_SYSTEM_TRAY_S0 are). Read once, then kept by the
// server's notices of each new owner (XFixes tells a client of an owner's change, also when the
// owner's window goes away); changes() signals each change. Without an X connection it holds
// `awayFromX`. Lives as long as the process. Main thread.
class SelectionOwnerWatch final : public QAbstractNativeEventFilter {
public:
    SelectionOwnerWatch(std::string_view prefix, bool awayFromX);

    bool isOwned() const { return owned_; }
    Notifier& changes() { return changes_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

private:
    bool owned_;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    std::uint8_t xfixesEvents_ = 0;
    Notifier changes_;
};

}  // namespace platform::ui
