#pragma once

#include <platform/EventTap.h>

#include <cstdint>
#include <memory>
#include <set>

namespace platform::linux_backend {

// The active key tap. X offers no filter over other clients' input, so the presses the tap may
// drop are held as synchronous passive grabs on the root, in every combination of Caps Lock and
// Num Lock, and a grabbed press stays frozen until its verdict: a drop keeps the press and its
// release from every other client, a pass replays it as if it had never been grabbed. Every
// other event comes from XInput's raw events and always goes on. Each physical event reaches the
// callback once, in order, on the main thread.
//
// The tap's connection is served by a thread of its own, "com.mirelune.shortcut-tap". A frozen
// grab freezes the whole keyboard (or pointer), and the server never lets go by itself, so a
// verdict missing after 0.5 s replays the press: a busy main thread never holds the keyboard.
// Modifier keys are never grabbed, since taking their presses from other clients would break
// those clients' modifier state. `modifiersDown` seeds the modifier keys held at creation.
// Null without a display or without XInput 2.1.
std::unique_ptr<EventTap> makeX11ShortcutGrabTap(std::uint64_t eventMask, EventTap::Callback callback,
                                                 std::set<std::uint16_t> modifiersDown);

}  // namespace platform::linux_backend
