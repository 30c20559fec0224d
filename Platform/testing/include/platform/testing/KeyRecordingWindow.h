#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

// A mapped window on the display of $DISPLAY that holds the keyboard focus and records the key
// events it receives, for tests of what reaches the focused client.
class KeyRecordingWindow {
public:
    KeyRecordingWindow();
    ~KeyRecordingWindow();
    KeyRecordingWindow(const KeyRecordingWindow&) = delete;
    KeyRecordingWindow& operator=(const KeyRecordingWindow&) = delete;

    // "+<keycode>" for a press and "-<keycode>" for a release, in order of arrival.
    std::vector<std::string> keys();
    // The first key of the current keymap that carries the keysym, 0 for none.
    std::uint8_t keycode(std::uint32_t keysym) const;
    // Grabs that key on the root for this client, as a desktop's own shortcut handler does, so
    // its presses come here whatever has the focus; false when another client holds it.
    bool grabOnRoot(std::uint32_t keysym);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::testing
