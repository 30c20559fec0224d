/*
 * Plays a user at the keyboard for a KeyCaptureEngine and writes down what the engine reports. A
 * modifier press or release first updates the set of keys down, then publishes that state and
 * sends a flags event, through either the simulated tap or the local event monitor. Ordinary keys
 * and mouse buttons do not enter the set; they just carry the flags it yields. The log stamps each
 * line with the manual clock, so tests can compare exact times.
 */
#include "RecorderFixture.h"

#include <keyvarn/ModifierFlags.h>

#include <platform/KeyCodes.h>
#include <platform/ModifierKeyState.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/ui/LocalEventMonitor.h>

#include <cmath>

namespace keyvarn::testing {

// Untrusted unless a test says otherwise, so the application's own events are recorded.
RecorderFixture::RecorderFixture() {
    accessibility->trusted = false;
    platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(down));
}

// The key state is shared by the whole process, so it is reset for whatever runs next. This body
// runs before the members are destroyed, while the set of keys still exists.
RecorderFixture::~RecorderFixture() { platform::ModifierKeyState::setCurrent(nullptr); }

KeyCaptureEngine::Sources RecorderFixture::sources() {
    // The defaults go out as a raw pointer and stay owned by the fixture, so an engine built from
    // these sources must not outlive it.
    return {taps.factory(), keyboards.factory(), accessibility, defaults.get()};
}

std::uint64_t RecorderFixture::flagsDown(bool withDeviceBits) const {
    const auto flags = platform::KeyCodes::modifierFlags(down);
    // Without the device bits, left and right shift give the same flags, so a local event does not
    // tell the side by its flags.
    return withDeviceBits ? flags : flags & ~platform::KeyCodes::Flags::deviceBits;
}

void RecorderFixture::changed(std::uint16_t keyCode, bool throughTap) {
    // The new state is published before the event goes out, so a listener that asks for the key
    // state while handling the event finds it in step with the flags.
    platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(down));
    const platform::TapEvent event{.type = platform::TapEvent::flagsChanged, .keyCode = keyCode, .flags = flagsDown(throughTap)};
    if (throughTap)
        taps.post(event);
    else
        platform::ui::LocalEventMonitor::dispatch(event);
}

void RecorderFixture::press(std::uint16_t keyCode) {
    // The set changes first because changed() derives the flags from it: shift pressed while
    // command is down sends both flags, and releasing shift sends command alone.
    down.insert(keyCode);
    changed(keyCode, false);
}
void RecorderFixture::release(std::uint16_t keyCode) {
    down.erase(keyCode);
    changed(keyCode, false);
}
void RecorderFixture::key(std::uint16_t keyCode) {
    // The key is not added to the set and no key up follows, so one call stands for one key down
    // with the modifiers held.
    platform::ui::LocalEventMonitor::dispatch({.type = platform::TapEvent::keyDown, .keyCode = keyCode, .flags = flagsDown(false)});
}
void RecorderFixture::tapPress(std::uint16_t keyCode) {
    down.insert(keyCode);
    changed(keyCode, true);
}
void RecorderFixture::tapRelease(std::uint16_t keyCode) {
    down.erase(keyCode);
    changed(keyCode, true);
}
void RecorderFixture::tapKey(std::uint16_t keyCode) {
    taps.post({.type = platform::TapEvent::keyDown, .keyCode = keyCode, .flags = flagsDown(true)});
}
void RecorderFixture::tapButton(std::int64_t buttonNumber) {
    taps.post({.type = platform::TapEvent::otherMouseDown, .buttonNumber = buttonNumber, .flags = flagsDown(true)});
}
void RecorderFixture::hardwareFunction(bool pressed) { keyboards.send({platform::HardwareKeyMonitor::functionKey, pressed ? 1 : 0}); }
void RecorderFixture::hardwareSpace(bool pressed) { keyboards.send({platform::HardwareKeyMonitor::spaceBar, pressed ? 1 : 0}); }
void RecorderFixture::wait(double milliseconds) { scheduler.advance(platform::Duration{milliseconds / 1000}); }

bool RecorderFixture::localEventSwallowed(const platform::TapEvent& event) { return platform::ui::LocalEventMonitor::dispatch(event); }

void RecorderLog::attach(KeyCaptureEngine& engine) {
    // The callbacks keep a pointer to this log, so it must live as long as the engine may call
    // them. The two switches are read at each report and can be changed after attaching.
    engine.onHotkeyCaptured = [this](const ShortcutKey& shortcut) { add("capture " + describe(shortcut)); };
    engine.onCancel = [this] { add("cancel"); };
    engine.onFlagsChanged = [this](std::uint64_t flags) {
        if (logFlags) add("flags " + flagNames(flags));
    };
    engine.onRecorderMessageChange = [this](const std::optional<std::string>& message) {
        if (logMessages) add("message " + message.value_or("<none>"));
    };
}

void RecorderLog::add(const std::string& line) {
    // Rounding matters: 0.16 s may come out as 159.999… ms, which plain truncation would log as
    // 159.
    const auto milliseconds = std::lround(clock_.uptime().count() * 1000);
    lines.push_back(std::to_string(milliseconds) + " " + line);
}

std::string RecorderLog::flagNames(std::uint64_t flags) {
    // The order of this table fixes the order in the text, so command with shift reads
    // "command+shift" whichever was pressed first. Bits not listed, such as the device side bits,
    // are passed over.
    const std::pair<std::uint64_t, const char*> names[] = {{ModifierFlags::command, "command"},
                                                           {ModifierFlags::option, "option"},
                                                           {ModifierFlags::control, "control"},
                                                           {ModifierFlags::shift, "shift"},
                                                           {ModifierFlags::function, "function"}};
    std::string text;
    for (const auto& [flag, name] : names) {
        if ((flags & flag) == 0) continue;
        if (!text.empty()) text += "+";
        text += name;
    }
    return text.empty() ? "none" : text;
}

std::string RecorderLog::describe(const ShortcutKey& shortcut) {
    // The button number is optional and is read once isMouseButton() has confirmed there is one.
    const std::string input = shortcut.isMouseButton() ? "button " + std::to_string(*shortcut.mouseButtonNumber())
                                                       : "key " + std::to_string(shortcut.keyCode());
    return input + " " + flagNames(shortcut.modifierFlags) + " sides " + std::to_string(shortcut.sidedModifiers.rawValue);
}

}  // namespace keyvarn::testing
