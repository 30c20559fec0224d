/*
 * Sends each input event either through the desktop portal's session or through XTest, depending
 * on whether that session is open at that moment. PortalOrXTestInput holds both ways and forwards
 * each call to the one current() picks. sharedPortalInput() makes the session and this wrapper
 * together, so that callers who watch the session and callers who post input share the same one.
 */
#include "linux/wayland/PortalSyntheticInput.h"

#include "linux/wayland/RemoteDesktopSyntheticInput.h"

namespace platform::linux_backend {

namespace {

class PortalOrXTestInput final : public SyntheticInput {
public:
    explicit PortalOrXTestInput(const std::shared_ptr<PortalRemoteDesktop>& session)
        : session_(session), portal_(makeRemoteDesktopSyntheticInput(session)), xtest_(makeX11SyntheticInput()) {}

    bool postMouseEvent(MouseEventType type, Point location) override { return current().postMouseEvent(type, location); }
    bool postScroll(std::int32_t wheel1, std::int32_t wheel2) override { return current().postScroll(wheel1, wheel2); }
    std::optional<Point> pointerLocation() override { return current().pointerLocation(); }
    bool postSystemDefined(std::int16_t subtype, std::int64_t data1, std::int64_t data2) override {
        return current().postSystemDefined(subtype, data1, data2);
    }
    bool postKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details) override {
        return current().postKeyEvent(macKeyCode, isDown, flags, details);
    }
    bool canMakeKeyEvent(std::uint16_t macKeyCode, bool isDown, std::uint64_t flags, const KeyEventDetails& details) override {
        return current().canMakeKeyEvent(macKeyCode, isDown, flags, details);
    }
    bool postOtherMouseEvent(MouseEventType type, Point location, std::int32_t buttonNumber, std::uint64_t flags) override {
        return current().postOtherMouseEvent(type, location, buttonNumber, flags);
    }
    bool postModifierKeys(std::uint64_t flags, bool isDown) override { return current().postModifierKeys(flags, isDown); }
    bool hidePointer() override { return current().hidePointer(); }
    bool showPointer() override { return current().showPointer(); }
    bool warpPointer(Point location) override { return current().warpPointer(location); }

private:
    // Asked anew for each call, so no caller has to swap its input object: events move to the
    // portal with the first one after Start is answered, and back to XTest with the first one
    // after the session ends.
    SyntheticInput& current() { return session_->isOpen() ? *portal_ : *xtest_; }

    const std::shared_ptr<PortalRemoteDesktop> session_;
    const std::shared_ptr<SyntheticInput> portal_;
    const std::shared_ptr<SyntheticInput> xtest_;
};

}  // namespace

const PortalInput& sharedPortalInput() {
    // Allocated and never deleted, so no destructor runs during static teardown, when Qt's
    // application object may be gone. The initializer runs once even if several threads call at
    // the same time.
    static const PortalInput* const shared = [] {
        auto session = std::make_shared<PortalRemoteDesktop>(announceWaylandDeliveryUnavailable);
        return new PortalInput{session, std::make_shared<PortalOrXTestInput>(session)};
    }();
    return *shared;
}

}  // namespace platform::linux_backend
