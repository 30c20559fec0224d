#include <platform/EventTap.h>
#include <platform/ModifierKeyState.h>

#include "linux/x11/RawInputTranslator.h"
#include "linux/x11/TaggedKeyLedger.h"
#include "linux/x11/X11MediaKeyGrabTap.h"
#include "linux/x11/X11RawEvents.h"
#include "linux/x11/X11ShortcutGrabTap.h"

#include <set>

namespace platform {

namespace {

constexpr std::uint16_t modifierKeysToSeed[] = {54, 55, 56, 57, 58, 59, 60, 61, 62};

std::set<std::uint16_t> modifiersDownNow() {
    std::set<std::uint16_t> down;
    const auto& state = ModifierKeyState::current();
    for (auto key : modifierKeysToSeed)
        if (state.isKeyDown(key)) down.insert(key);
    return down;
}

class X11RawEventTap final : public EventTap {
public:
    X11RawEventTap(std::uint64_t eventMask, Callback callback)
        : eventMask_(eventMask), callback_(std::move(callback)), translator_(modifiersDownNow()) {}

    bool start() {
        events_ = linux_backend::X11RawEvents::open(true, [this](const auto& event) { handle(event); });
        return events_ != nullptr;
    }
    void enable(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }

private:
    void handle(const linux_backend::X11RawEvents::Event& raw) {
        // The translator follows the modifiers even while disabled, so enabling later starts right.
        if (raw.pressed) {
            if (const auto state = events_->session().inputState()) translator_.setCapsLockOn((*state & XCB_MOD_MASK_LOCK) != 0);
        }
        auto event = raw.isKey ? translator_.key(raw.detail, raw.pressed, raw.isAutoRepeat) : translator_.button(raw.detail, raw.pressed);
        // So does the ledger: every key the server reports settles its entry, seen or not.
        if (event && raw.isKey && !raw.isAutoRepeat)
            event->eventSourceUserData =
                linux_backend::TaggedKeyLedger::shared().take(static_cast<std::uint8_t>(raw.detail), raw.pressed).value_or(0);
        if (!event || !enabled_ || (eventMask_ & maskBit(event->type)) == 0) return;
        // The callback may destroy this tap, and with it the callback itself.
        auto callback = callback_;
        callback(*event);
    }

    std::uint64_t eventMask_;
    Callback callback_;
    linux_backend::RawInputTranslator translator_;
    std::unique_ptr<linux_backend::X11RawEvents> events_;
    bool enabled_ = false;
};

}  // namespace

EventTapFactory systemEventTapFactory() {
    return [](const EventTap::Request& request, EventTap::Callback callback) -> std::unique_ptr<EventTap> {
        const bool keyEvents = request.eventMask != 0 && (request.eventMask & ~EventTap::keyTapMask) == 0;
        if (request.mode == EventTap::Mode::active && keyEvents)
            return linux_backend::makeX11ShortcutGrabTap(request.eventMask, std::move(callback), modifiersDownNow());
        if (request.mode != EventTap::Mode::listenOnly) {
            const bool mediaKeys = request.location == EventTap::Location::hid &&
                                   request.eventMask == EventTap::maskBit(TapEvent::systemDefined);
            return mediaKeys ? linux_backend::makeX11MediaKeyGrabTap(std::move(callback)) : nullptr;
        }
        auto tap = std::make_unique<X11RawEventTap>(request.eventMask, std::move(callback));
        if (!tap->start()) return nullptr;
        return tap;
    };
}

}  // namespace platform
