#pragma once

#include <mirelunefeature/TerminalRenderState.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mirelunefeature {

// Where the viewport stands in the scrollback; two states compare equal when nothing moved.
struct TerminalViewportState {
    std::uint64_t historyLength = 0;
    std::uint64_t offset = 0;
    std::uint64_t rows = 0;
    bool operator==(const TerminalViewportState&) const = default;
};

enum class TerminalKeyAction { press = 1, repeat = 2 };

// The named keys a terminal encodes itself; every other key reaches it through its text.
enum class TerminalKey {
    unidentified = 0,
    backspace = 53,
    forwardDelete = 68,
    end = 69,
    home = 71,
    pageDown = 73,
    pageUp = 74,
    arrowDown = 75,
    arrowLeft = 76,
    arrowRight = 77,
    arrowUp = 78,
    enter = 58,
    space = 63,
    tab = 64,
    escape = 120,
};

// Modifier bits of a key event.
struct TerminalMods {
    static constexpr std::uint8_t shift = 1;
    static constexpr std::uint8_t control = 2;
    static constexpr std::uint8_t option = 4;
    static constexpr std::uint8_t command = 8;
};

// A terminal emulator: it takes a program's output, keeps its screen and scrollback, and turns
// keys into the bytes the program reads. Not thread-safe; its owner serialises every call.
class TerminalEmulator {
public:
    static constexpr std::size_t maxKeyBytes = 128;
    // Bytes the terminal answers the program with (status and device reports).
    using WriteBack = std::function<void(std::string_view bytes)>;

    virtual ~TerminalEmulator() = default;

    virtual void setWriteBack(WriteBack writeBack) = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual void resize(std::uint16_t cols, std::uint16_t rows, std::uint32_t cellWidthPx,
                        std::uint32_t cellHeightPx) = 0;

    virtual std::optional<TerminalViewportState> viewportState() const = 0;
    virtual void scrollViewport(int deltaRows) = 0;

    // The screen as it stands now.
    virtual TerminalRenderState& renderState() = 0;

    // The bytes of one key in the terminal's current modes, at most maxKeyBytes; empty when the
    // key has no encoding. `mods` and `consumedMods` are TerminalMods bits.
    virtual std::string encodeKey(TerminalKeyAction action, TerminalKey key, std::uint8_t mods,
                                  char32_t unshiftedCodePoint, std::string_view text, std::uint8_t consumedMods) = 0;
};

}  // namespace mirelunefeature
