#include "linux/x11/X11ShortcutGrabTap.h"

#include <platform/KeyCodes.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include "linux/input/MacKeyCodes.h"
#include "linux/x11/RawInputTranslator.h"
#include "linux/x11/X11Connection.h"
#include "linux/x11/X11RawEvents.h"
#include "linux/x11/XcbXkb.h"

#include <QSocketNotifier>

#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace platform::linux_backend {

namespace {

using DroppablePress = EventTap::DroppablePress;

constexpr Duration verdictTimeLimit = std::chrono::milliseconds(500);

// Keysyms whose keys carry the modifiers the stored flags name.
constexpr std::uint32_t altKeysyms[] = {0xffe9, 0xffea};  // Alt_L, Alt_R
constexpr std::uint32_t altGrKeysyms[] = {0xfe03, 0xff7e};  // ISO_Level3_Shift, Mode_switch
constexpr std::uint32_t superKeysyms[] = {0xffeb, 0xffec};  // Super_L, Super_R
constexpr std::uint32_t numLockKeysyms[] = {0xff7f};

// The X modifier masks behind option (Alt and AltGr, both read as option), command (Super) and
// Num Lock, from the server's modifier map.
struct ModifierMasks {
    std::vector<std::uint16_t> option;
    std::uint16_t command = 0;
    std::uint16_t numLock = 0;
};

template <std::size_t N>
std::uint16_t maskOfKeysyms(const X11Session& session, const xcb_get_modifier_mapping_reply_t& map, const std::uint32_t (&keysyms)[N]) {
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(&map);
    const int perModifier = map.keycodes_per_modifier;
    std::uint16_t mask = 0;
    for (std::uint32_t keysym : keysyms)
        for (xcb_keycode_t key : session.keycodes(keysym))
            for (int modifier = 0; modifier < 8; ++modifier)
                for (int slot = 0; slot < perModifier; ++slot)
                    if (keys[modifier * perModifier + slot] == key) mask |= std::uint16_t(1u << modifier);
    return mask;
}

ModifierMasks readModifierMasks(const X11Session& session) {
    ModifierMasks masks;
    auto map = reply(xcb_get_modifier_mapping_reply(session.connection(), xcb_get_modifier_mapping(session.connection()), nullptr));
    if (!map) return masks;
    for (std::uint16_t mask : {maskOfKeysyms(session, *map, altKeysyms), maskOfKeysyms(session, *map, altGrKeysyms)})
        if (mask != 0 && std::find(masks.option.begin(), masks.option.end(), mask) == masks.option.end()) masks.option.push_back(mask);
    masks.command = maskOfKeysyms(session, *map, superKeysyms);
    masks.numLock = maskOfKeysyms(session, *map, numLockKeysyms);
    return masks;
}

// The X modifier combinations under which a press is grabbed; none when the server maps no key
// to a modifier it needs.
std::vector<std::uint16_t> grabCombinations(const DroppablePress& press, const ModifierMasks& masks) {
    if (press.anyModifiers) return {XCB_MOD_MASK_ANY};
    using Flags = KeyCodes::Flags;
    std::uint16_t base = 0;
    if (press.modifiers & Flags::shift) base |= XCB_MOD_MASK_SHIFT;
    if (press.modifiers & Flags::control) base |= XCB_MOD_MASK_CONTROL;
    if (press.modifiers & Flags::command) {
        if (masks.command == 0) return {};
        base |= masks.command;
    }
    std::vector<std::uint16_t> withOption = {base};
    if (press.modifiers & Flags::option) {
        withOption.clear();
        for (std::uint16_t option : masks.option) withOption.push_back(base | option);
    }
    std::vector<std::uint16_t> locks = {0, XCB_MOD_MASK_LOCK};
    if (masks.numLock != 0) locks.insert(locks.end(), {masks.numLock, std::uint16_t(XCB_MOD_MASK_LOCK | masks.numLock)});
    std::vector<std::uint16_t> combinations;
    for (std::uint16_t modifiers : withOption)
        for (std::uint16_t lock : locks) combinations.push_back(modifiers | lock);
    return combinations;
}

// The X key code or button of a press; absent for a key without a place on the keyboard.
std::optional<std::uint32_t> xDetail(const DroppablePress& press) {
    if (press.kind == DroppablePress::Kind::button) {
        if (press.code == 2) return 2;
        if (press.code >= 3) return std::uint32_t(press.code + 5);
        return std::nullopt;
    }
    if (press.code < 0 || press.code > 0xFFFF) return std::nullopt;
    const auto evdev = evdevKeyCode(static_cast<std::uint16_t>(press.code));
    if (!evdev) return std::nullopt;
    return *evdev + xkbKeyCodeOffset;
}

// A grabbed press the server holds frozen until it hears the verdict.
struct FrozenPress {
    bool isPointer = false;
    xcb_timestamp_t time = 0;
};

// What the main thread and the tap's thread share. The callback, the mask and the switch belong
// to the main thread; everything else to the tap's thread.
class ShortcutGrabCore : public std::enable_shared_from_this<ShortcutGrabCore> {
public:
    ShortcutGrabCore(std::shared_ptr<X11Session> session, std::uint64_t eventMask, EventTap::Callback callback,
                     std::set<std::uint16_t> modifiersDown, QueueHandle queue)
        : session_(std::move(session)), eventMask_(eventMask), callback_(std::move(callback)), queue_(std::move(queue)),
          translator_(std::move(modifiersDown)) {
        xinputOpcode_ = xcb_get_extension_data(session_->connection(), &xcb_input_id)->major_opcode;
    }
    ~ShortcutGrabCore() {
        for (auto& event : queued_) std::free(event);
    }

    // Main thread.
    bool enabled = false;
    EventTap::Verdict ask(const TapEvent& event) {
        if (!enabled || (eventMask_ & EventTap::maskBit(event.type)) == 0) return EventTap::Verdict::pass;
        auto callback = callback_;  // the callback may end the tap, and with it the callback itself
        return callback(event);
    }

    // The tap's thread, from here on.
    void startReading(QObject* context) {
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(session_->connection()), QSocketNotifier::Read, context);
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] { drain(); });
        masks_ = readModifierMasks(*session_);
        drain();
    }

    void shutDown() {
        for (const auto& [id, press] : frozen_) allow(press, EventTap::Verdict::pass);
        frozen_.clear();
        ungrabAll();
        xcb_flush(session_->connection());
        delete notifier_;
        notifier_ = nullptr;
    }

    void regrab(const std::vector<DroppablePress>& presses) {
        ungrabAll();
        for (const DroppablePress& press : presses) grab(press);
        xcb_flush(session_->connection());
    }

    void thaw(std::uint64_t id, EventTap::Verdict verdict) {
        const auto found = frozen_.find(id);
        if (found == frozen_.end()) return;  // the time limit or the verdict came first
        allow(found->second, verdict);
        frozen_.erase(found);
        needsSync_ = true;
        drain();
    }

private:
    void grab(const DroppablePress& press) {
        const auto detail = xDetail(press);
        if (!detail) return;
        auto* connection = session_->connection();
        const bool isButton = press.kind == DroppablePress::Kind::button;
        for (std::uint16_t modifiers : grabCombinations(press, masks_)) {
            const auto cookie = isButton ? xcb_grab_button_checked(connection, 0, session_->root(),
                                                                   XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                                                                   XCB_GRAB_MODE_SYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                                                   std::uint8_t(*detail), modifiers)
                                         : xcb_grab_key_checked(connection, 0, session_->root(), modifiers, xcb_keycode_t(*detail),
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC);
            if (reply(xcb_request_check(connection, cookie))) reportRefusal(press, modifiers);
        }
        grabbed_.push_back({isButton, *detail});
    }

    // Another client holds the combination: the shortcut still acts, but its press reaches that
    // client too. Said once per combination.
    void reportRefusal(const DroppablePress& press, std::uint16_t modifiers) {
        if (!refusals_.insert({press.kind == DroppablePress::Kind::button, press.code, modifiers}).second) return;
        std::fprintf(stderr, "Shortcut tap: another program holds %s %lld with X modifiers 0x%x; its press also reaches that program.\n",
                     press.kind == DroppablePress::Kind::button ? "mouse button" : "key", static_cast<long long>(press.code),
                     unsigned(modifiers));
    }

    void ungrabAll() {
        auto* connection = session_->connection();
        for (const auto& [isButton, detail] : grabbed_) {
            if (isButton) xcb_ungrab_button(connection, std::uint8_t(detail), session_->root(), XCB_MOD_MASK_ANY);
            else xcb_ungrab_key(connection, xcb_keycode_t(detail), session_->root(), XCB_MOD_MASK_ANY);
        }
        grabbed_.clear();
    }

    void allow(const FrozenPress& press, EventTap::Verdict verdict) {
        const bool pass = verdict == EventTap::Verdict::pass;
        const std::uint8_t mode = press.isPointer ? (pass ? XCB_ALLOW_REPLAY_POINTER : XCB_ALLOW_ASYNC_POINTER)
                                                  : (pass ? XCB_ALLOW_REPLAY_KEYBOARD : XCB_ALLOW_ASYNC_KEYBOARD);
        xcb_allow_events(session_->connection(), mode, press.time);
    }

    void drain() {
        auto* connection = session_->connection();
        while (auto* event = xcb_poll_for_event(connection)) queued_.push_back(event);
        handleQueued();
        syncWithServerIfNeeded();
        xcb_flush(connection);
        // A server that went away leaves the socket readable for ever; nothing more will come.
        if (xcb_connection_has_error(connection) && notifier_) notifier_->setEnabled(false);
    }

    void handleQueued() {
        while (!queued_.empty()) {
            xcb_generic_event_t* event = queued_.front();
            queued_.pop_front();
            handle(*event);
            std::free(event);
        }
    }

    // What the server held while it was frozen, it plays without raw events once thawed: a
    // dropped press's release and the modifiers' come to us as plain events, the rest goes to
    // other clients unseen. So after a thaw, once nothing is frozen and every event before the
    // answer is handled, the keys the server holds down are taken as the truth.
    void syncWithServerIfNeeded() {
        auto* connection = session_->connection();
        while (needsSync_ && frozen_.empty()) {
            auto keymap = reply(xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
            const auto state = session_->inputState();
            bool more = false;
            while (auto* event = xcb_poll_for_queued_event(connection)) {
                queued_.push_back(event);
                more = true;
            }
            if (!keymap || !state) return;
            if (more) {
                handleQueued();
                continue;
            }
            std::set<std::uint32_t> down;
            for (std::uint32_t key = 0; key < 256; ++key)
                if (keymap->keys[key / 8] & (1u << (key % 8))) down.insert(key);
            translator_.setKeysDown(down);
            translator_.setCapsLockOn((*state & XCB_MOD_MASK_LOCK) != 0);
            needsSync_ = false;
        }
    }

    void handle(const xcb_generic_event_t& event) {
        const std::uint8_t type = event.response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_BUTTON_PRESS) return judgeReplayedPress(event);
        if (type == XCB_KEY_RELEASE || type == XCB_BUTTON_RELEASE) return tellReplayedRelease(event);
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(&event);
        if (type != XCB_GE_GENERIC || raw->extension != xinputOpcode_) return;
        const auto decoded = decodeRawEvent(*raw);
        if (!decoded) return;
        std::optional<FrozenPress> frozen;
        if (decoded->pressed) {
            // The server handles an input event whole before the next request: once this round
            // trip is answered, the core press of a grab on this same press is queued too.
            if (const auto state = session_->inputState()) translator_.setCapsLockOn((*state & XCB_MOD_MASK_LOCK) != 0);
            frozen = takeCorePress(decoded->isKey, decoded->detail);
        }
        const auto tapEvent = decoded->isKey ? translator_.key(decoded->detail, decoded->pressed, decoded->isAutoRepeat)
                                             : translator_.button(decoded->detail, decoded->pressed);
        if (frozen && !tapEvent) allow(*frozen, EventTap::Verdict::pass);
        else if (frozen) judge(*tapEvent, *frozen);
        else if (tapEvent) tell(*tapEvent);
    }

    // A grabbed press without a raw event: the server played it from what it held while frozen.
    void judgeReplayedPress(const xcb_generic_event_t& event) {
        const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);  // button presses share the layout
        const bool isKey = (event.response_type & 0x7F) == XCB_KEY_PRESS;
        translator_.setCapsLockOn((press.state & XCB_MOD_MASK_LOCK) != 0);
        const auto tapEvent = isKey ? translator_.key(press.detail, true, false) : translator_.button(press.detail, true);
        if (tapEvent) judge(*tapEvent, corePress(event));
        else allow(corePress(event), EventTap::Verdict::pass);
    }

    // A release that reaches us through a grab. Its raw event, when it has one, came first and
    // was told already.
    void tellReplayedRelease(const xcb_generic_event_t& event) {
        const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(event);
        const bool isKey = (event.response_type & 0x7F) == XCB_KEY_RELEASE;
        if (isKey ? !translator_.isKeyDown(release.detail) : !translator_.isButtonDown(release.detail)) return;
        const auto tapEvent = isKey ? translator_.key(release.detail, false, false) : translator_.button(release.detail, false);
        if (tapEvent) tell(*tapEvent);
    }

    static FrozenPress corePress(const xcb_generic_event_t& event) {
        const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);  // button presses share the layout
        return {(event.response_type & 0x7F) == XCB_BUTTON_PRESS, press.time};
    }

    std::optional<FrozenPress> takeCorePress(bool isKey, std::uint32_t detail) {
        while (auto* event = xcb_poll_for_queued_event(session_->connection())) queued_.push_back(event);
        const std::uint8_t wanted = isKey ? XCB_KEY_PRESS : XCB_BUTTON_PRESS;
        for (auto it = queued_.begin(); it != queued_.end(); ++it) {
            const auto& press = *reinterpret_cast<const xcb_key_press_event_t*>(*it);
            if (((*it)->response_type & 0x7F) != wanted || press.detail != detail) continue;
            const FrozenPress frozen = corePress(**it);
            std::free(*it);
            queued_.erase(it);
            return frozen;
        }
        return std::nullopt;
    }

    // An event nobody grabbed: the main thread hears of it; it has gone on already.
    void tell(const TapEvent& event) {
        postToMainThread([weak = weak_from_this(), event] {
            if (auto core = weak.lock()) core->ask(event);
        });
    }

    // A frozen press: the main thread's verdict thaws it, or the time limit replays it.
    void judge(const TapEvent& event, const FrozenPress& press) {
        const std::uint64_t id = ++lastFrozenID_;
        frozen_[id] = press;
        std::weak_ptr<ShortcutGrabCore> weak = weak_from_this();
        Scheduler::shared().after(
            verdictTimeLimit,
            [weak, id] {
                if (auto core = weak.lock()) core->thaw(id, EventTap::Verdict::pass);
            },
            queue_);
        postToMainThread([weak, id, event, queue = queue_] {
            auto core = weak.lock();
            if (!core) return;
            const EventTap::Verdict verdict = core->ask(event);
            queue.post([weak, id, verdict] {
                if (auto core = weak.lock()) core->thaw(id, verdict);
            });
        });
    }

    std::shared_ptr<X11Session> session_;
    std::uint64_t eventMask_;
    EventTap::Callback callback_;
    QueueHandle queue_;
    RawInputTranslator translator_;
    std::uint8_t xinputOpcode_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    ModifierMasks masks_;
    std::deque<xcb_generic_event_t*> queued_;
    std::vector<std::pair<bool, std::uint32_t>> grabbed_;  // (is a button, X detail)
    std::set<std::tuple<bool, std::int64_t, std::uint16_t>> refusals_;
    std::map<std::uint64_t, FrozenPress> frozen_;
    std::uint64_t lastFrozenID_ = 0;
    bool needsSync_ = false;
};

class X11ShortcutGrabTap final : public EventTap {
public:
    X11ShortcutGrabTap(std::shared_ptr<X11Session> session, std::uint64_t eventMask, Callback callback,
                       std::set<std::uint16_t> modifiersDown)
        : queue_(std::make_unique<SerialQueue>("com.mirelune.shortcut-tap")),
          core_(std::make_shared<ShortcutGrabCore>(std::move(session), eventMask, std::move(callback), std::move(modifiersDown),
                                                   queue_->handle())) {
        queue_->post([core = core_, context = queue_->context()] { core->startReading(context); });
    }
    ~X11ShortcutGrabTap() override {
        core_->enabled = false;
        queue_->post([core = core_] { core->shutDown(); });
        queue_.reset();  // joins the thread after the shutdown
    }

    void enable(bool enabled) override { core_->enabled = enabled; }
    bool isEnabled() const override { return core_->enabled; }
    void setDroppablePresses(std::vector<DroppablePress> presses) override {
        // The tap's thread never waits for this one, so waiting for the grabs cannot deadlock.
        queue_->post([core = core_, presses = std::move(presses)] { core->regrab(presses); });
        queue_->drain();
    }

private:
    std::unique_ptr<SerialQueue> queue_;
    std::shared_ptr<ShortcutGrabCore> core_;
};

// A held key then repeats as presses alone, each flagged by its raw event. Without it the core
// protocol repeats a key as a release and a press each time, and a held shortcut would reach
// its grab as let go and pressed again (push to talk would end and start over).
void askForDetectableAutoRepeat(const X11Session& session) {
    xcb_connection_t* xcb = session.connection();
    if (!reply(xcb_xkb_use_extension_reply(xcb, xcb_xkb_use_extension(xcb, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr)))
        return;
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    reply(xcb_xkb_per_client_flags_reply(xcb, xcb_xkb_per_client_flags(xcb, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
}

}  // namespace

std::unique_ptr<EventTap> makeX11ShortcutGrabTap(std::uint64_t eventMask, EventTap::Callback callback,
                                                 std::set<std::uint16_t> modifiersDown) {
    X11Connection connection;
    auto session = connection.session();
    if (!session || !selectRawInput(*session, true)) return nullptr;
    askForDetectableAutoRepeat(*session);
    return std::make_unique<X11ShortcutGrabTap>(std::move(session), eventMask, std::move(callback), std::move(modifiersDown));
}

}  // namespace platform::linux_backend
