/*
 * Checks the bytes that key events turn into, first against a fixed table and then against the
 * system's terminal description. Both tests go through encoded(), which gives each key a fresh
 * emulator, so modes set for one case cannot leak into the next. The modes are switched by writing
 * escape sequences to the emulator, as a program running in it would.
 */
#include "TerminalKeyEncoding.h"
#include "TerminalTestSupport.h"

#include <mirelunefeature/VTermTerminalEmulator.h>

#include <keyvarn/ModifierFlags.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
using keyvarn::ModifierFlags;

namespace {

struct KeyCase {
    const char* name;
    std::uint16_t keyCode;
    std::optional<std::string> characters;
    std::uint64_t flags;
    std::string expected;
};

// The modes are written before the key is encoded, because the encoding reads them from the
// terminal.
std::string encoded(const KeyCase& key, const std::string& modes = "") {
    auto terminal = VTermTerminalEmulator::create(80, 24, 100);
    terminal->write(modes);
    return encodeKeyEvent(*terminal, key.keyCode, key.characters, key.flags, false);
}

TEST(TerminalKeyEncodingTest, BytesOfKeys) {
    // The Option-b bytes are split into two literals because a hex escape swallows each hex digit
    // that follows, and b is one. Control-C must give 0x03 whether the text is already that byte
    // or a plain c.
    const KeyCase cases[] = {
        {"Up", 126, std::nullopt, 0, "\x1b[A"},
        {"Down", 125, std::nullopt, 0, "\x1b[B"},
        {"Home", 115, std::nullopt, 0, "\x1b[H"},
        {"End", 119, std::nullopt, 0, "\x1b[F"},
        {"Page Up", 116, std::nullopt, 0, "\x1b[5~"},
        {"Page Down", 121, std::nullopt, 0, "\x1b[6~"},
        {"Forward Delete", 117, std::nullopt, 0, "\x1b[3~"},
        {"Return", 36, "\r", 0, "\r"},
        {"Backspace", 51, "\x7f", 0, "\x7f"},
        {"Tab", 48, "\t", 0, "\t"},
        {"Escape", 53, "\x1b", 0, "\x1b"},
        {"Space", 49, " ", 0, " "},
        {"Control-C whatever text Qt reports", 8, "\x03", ModifierFlags::control, "\x03"},
        {"Control-C without text", 8, "c", ModifierFlags::control, "\x03"},
        {"Shift-A", 0, "A", ModifierFlags::shift, "A"},
        {"Option-b", 11, "b", ModifierFlags::option, "\x1b" "b"},
        {"a letter", 0, "a", 0, "a"},
        {"text of a key without a code", 0xFFFF, "\xC3\xA9", 0, "\xC3\xA9"},
        {"a key without table entry or text", 0xFFFF, std::nullopt, 0, ""},
        {"command is dropped", 0, "a", ModifierFlags::command, "a"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded(c), c.expected);
    }
    // ESC [ ? 1 h turns on application cursor keys, which changes Up from ESC [ A to ESC O A.
    EXPECT_EQ(encoded({"Up in application mode", 126, std::nullopt, 0, ""}, "\x1b[?1h"), "\x1bOA");
}

// In application cursor mode the keys send what the terminal description says they send.
TEST(TerminalKeyEncodingIntegrationTest, ApplicationModeMatchesTheTerminalDescription) {
    struct Case {
        const char* capability;
        std::uint16_t keyCode;
    };
    const Case cases[] = {{"kcuu1", 126}, {"khome", 115}, {"kend", 119}, {"kpp", 116}, {"knp", 121}, {"kdch1", 117}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capability);
        const std::string expected =
            mirelunefeature::testing::programOutput("tput", {"-T", "xterm-256color", c.capability});
        // Empty output means tput gave no sequence to compare with, so the test stops here.
        ASSERT_FALSE(expected.empty());
        // Application keypad mode too, as a program sets with smkx.
        EXPECT_EQ(encoded({c.capability, c.keyCode, std::nullopt, 0, ""}, "\x1b[?1h\x1b="), expected);
    }
}

}  // namespace

}  // namespace mirelunefeature
