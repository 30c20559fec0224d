#include "DashboardTestSupport.h"

#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/ConnectedRemoteHIDService.h>

#include <platform/ModifierKeyState.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/FocusedXterm.h>
#include <platform/testing/PrivateXServer.h>

#include <platform/testing/Xlib.h>

#include <optional>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using padquillsettings::RemoteAction;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;
using platform::testing::eventually;

// Raw button presses and releases of the whole display, as XInput 2 reports them.
class RawButtonListener {
public:
    RawButtonListener() : display_(XOpenDisplay(nullptr)) {
        int event = 0, error = 0;
        XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error);
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
        XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
        XSync(display_, platform::testing::xlib::falseValue);
    }
    ~RawButtonListener() { XCloseDisplay(display_); }

    // "press 2", "release 2", ... in arrival order.
    std::vector<std::string> read() {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != platform::testing::xlib::genericEventType || cookie->extension != opcode_ || !XGetEventData(display_, cookie)) continue;
            const auto* raw = static_cast<XIRawEvent*>(cookie->data);
            seen_.push_back((cookie->evtype == XI_RawButtonPress ? "press " : "release ") + std::to_string(raw->detail));
            XFreeEventData(display_, cookie);
        }
        return seen_;
    }

private:
    Display* display_;
    int opcode_ = 0;
    std::vector<std::string> seen_;
};

class DashboardShortcutsIntegrationTest : public ::testing::Test {
protected:
    platform::testing::PrivateXServer server{"1024x768x24", true};
    testing::DashboardHarness harness;
    std::optional<platform::testing::FocusedXterm> xterm;

    void SetUp() override {
        platform::ModifierKeyState::setCurrent(nullptr);
        harness.environment().syntheticInput = platform::makeX11SyntheticInput();
        harness.dashboard();
        xterm.emplace();
    }

    std::string typed() const { return xterm->typed(); }
    void click(RemoteCommand command, keyvarn::ShortcutKey shortcut) {
        harness.bindings->setAction(RemoteAction::shortcut(shortcut), command, "global");
        harness.dashboard().connectedHIDService().onTransportEvents(
            {PellucorEvent::button(command, RemoteButtonPhase::pressed), PellucorEvent::button(command, RemoteButtonPhase::released)});
        harness.settle();
    }
    static bool anyModifierDown() {
        for (std::uint16_t code = 54; code <= 62; ++code)
            if (platform::ModifierKeyState::current().isKeyDown(code)) return true;
        return false;
    }
};

TEST_F(DashboardShortcutsIntegrationTest, BoundShortcutsTypeIntoTheFocusedTerminalAndLeaveNoModifierDown) {
    click(RemoteCommand::home, keyvarn::ShortcutKey(0, 0x20000, {}));                                      // Shift + A
    click(RemoteCommand::mute, keyvarn::ShortcutKey(keyvarn::ShortcutKey::modifierOnlyKeyCode, 0xC0000, {}));  // Control-Option
    click(RemoteCommand::playPause, keyvarn::ShortcutKey(36, 0, {}));                                      // Return
    EXPECT_TRUE(eventually([&] { return typed() == "A\n"; })) << typed();
    EXPECT_FALSE(anyModifierDown());

    RawButtonListener listener;
    click(RemoteCommand::up, keyvarn::ShortcutKey(keyvarn::ShortcutKey::Input::mouseButton(2), 0, {}));
    EXPECT_TRUE(eventually([&] { return listener.read() == std::vector<std::string>{"press 2", "release 2"}; }))
        << ::testing::PrintToString(listener.read());
    EXPECT_FALSE(anyModifierDown());
}

}  // namespace
}  // namespace mirelunefeature
