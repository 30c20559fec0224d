/*
 * Turns a shortcut into text for people and tests live modifier state against it. Both the keycap
 * list and the one-line text get their modifier names from one table-driven helper, so order and
 * wording agree between them. Passing an empty side set is how callers ask for names without
 * sides. Key names come from a fixed list first and then from the current keyboard layout, so the
 * same stored shortcut can read differently after a layout change. Matching uses no names, only
 * flag masks and side sets.
 */
#include <keyvarn/ShortcutKey.h>

#include <keyvarn/ModifierFlags.h>

#include <base/Text.h>

#include <platform/KeyboardLayout.h>

#include <array>
#include <limits>

namespace keyvarn {
namespace {

struct ModifierSymbol {
    std::uint64_t flag;
    SidedModifierFlags left;
    SidedModifierFlags right;
    const char* plain;
    const char* leftForm;
    const char* rightForm;
};

// The keys are named by what they send here, in the words of this desktop's keyboards and of
// the on-screen keyboard: control is Ctrl, option Alt and command Super. A side is the letter
// before the name. Display order: control, option, shift, command; function comes last and has
// no sides.
constexpr std::array<ModifierSymbol, 4> sidedSymbols{{
    {ModifierFlags::control, SidedModifierFlags::leftControl, SidedModifierFlags::rightControl, "ctrl", "L ctrl", "R ctrl"},
    {ModifierFlags::option, SidedModifierFlags::leftOption, SidedModifierFlags::rightOption, "alt", "L alt", "R alt"},
    {ModifierFlags::shift, SidedModifierFlags::leftShift, SidedModifierFlags::rightShift, "shift", "L shift", "R shift"},
    {ModifierFlags::command, SidedModifierFlags::leftCommand, SidedModifierFlags::rightCommand, "super", "L super", "R super"},
}};

// The flags decide which modifiers appear and the sides only choose the wording, so a side bit
// whose modifier is missing from the flags adds nothing.
std::vector<std::string> symbolList(std::uint64_t flags, SidedModifierFlags sides) {
    std::vector<std::string> symbols;
    for (const auto& symbol : sidedSymbols) {
        if (!(flags & symbol.flag)) continue;
        const bool left = sides.contains(symbol.left);
        const bool right = sides.contains(symbol.right);
        // One side alone gives the lettered form. Neither or both gives the plain name: with Shift
        // in the flags, sides 1 yield "L shift", while sides 0 or 3 yield "shift".
        if (left && !right)
            symbols.emplace_back(symbol.leftForm);
        else if (right && !left)
            symbols.emplace_back(symbol.rightForm);
        else
            symbols.emplace_back(symbol.plain);
    }
    if (flags & ModifierFlags::function) symbols.emplace_back("fn");
    return symbols;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

}  // namespace

std::string ShortcutKey::modifierSymbols(std::uint64_t flags, SidedModifierFlags sidedModifiers) {
    return joined(symbolList(flags, sidedModifiers));
}

std::vector<std::string> ShortcutKey::modifierKeycaps(bool distinguishModifierSides) const {
    return symbolList(modifierFlags, distinguishModifierSides ? sidedModifiers : SidedModifierFlags());
}

std::string ShortcutKey::keyCodeDisplayString(std::uint16_t keyCode) {
    switch (keyCode) {
    case 36: return "Return";
    case 48: return "Tab";
    case 49: return "Space";
    case 51: return "Backspace";
    case 53: return "Esc";
    case 123: return "←";
    case 124: return "→";
    case 125: return "↓";
    case 126: return "↑";
    default: break;
    }
    // Other keys take the text the layout types for them, in upper case. A key that types nothing
    // still gets a distinct name from its number, such as "Key 200".
    auto typed = platform::KeyboardLayout::current().translate(keyCode);
    if (typed && !typed->empty()) return base::uppercased(*typed);
    return "Key " + std::to_string(keyCode);
}

std::string ShortcutKey::mouseButtonDisplayString(std::int64_t buttonNumber) {
    if (buttonNumber == middleMouseButtonNumber) return "Mouse Middle Button";
    return "Mouse Button " + std::to_string(buttonNumber);
}

std::string ShortcutKey::inputDisplayString(Input input) {
    if (auto keyCode = input.keyCode()) return keyCodeDisplayString(*keyCode);
    // An input is either a key or a mouse button, so having no key code means the button number is
    // present.
    return mouseButtonDisplayString(*input.mouseButtonNumber());
}

std::optional<std::string> ShortcutKey::inputKeycapLabel() const {
    if (auto button = input.mouseButtonNumber()) {
        // Keycaps count buttons from one. The number comes from stored data, so the largest one
        // must not overflow on the way.
        if (*button == std::numeric_limits<std::int64_t>::max())
            return "M" + std::to_string(static_cast<std::uint64_t>(*button) + 1);
        // Button 2 becomes "M3".
        return "M" + std::to_string(*button + 1);
    }
    // Without this test the modifier-only marker 65535 would be looked up and named like a real
    // key.
    if (keyCode() == modifierOnlyKeyCode) return std::nullopt;
    return keyCodeDisplayString(keyCode());
}

std::string ShortcutKey::displayString(const ShortcutKey& shortcut, bool distinguishModifierSides) {
    auto symbols = modifierSymbols(shortcut.modifierFlags,
                                   distinguishModifierSides ? shortcut.sidedModifiers : SidedModifierFlags());
    // A mouse shortcut also reports 65535 from keyCode(), so it needs its own test or its button
    // would be left out of the text.
    if (shortcut.isMouseButton() || shortcut.keyCode() < modifierOnlyKeyCode) {
        auto name = inputDisplayString(shortcut.input);
        return symbols.empty() ? name : symbols + " " + name;
    }
    // Reached only without a key or button: Control and Shift alone read "ctrl shift", and a
    // default shortcut reads "Unassigned".
    return symbols.empty() ? "Unassigned" : symbols;
}

std::string ShortcutKey::displayString() const { return displayString(*this, true); }

// Copies just the five known modifiers, so Caps Lock or other stray bits in stored flags never
// become a requirement in hotkeyMatches.
std::uint64_t ShortcutKey::cgFlags(std::uint64_t modifierFlags) {
    std::uint64_t mask = 0;
    if (modifierFlags & ModifierFlags::command) mask |= EventTapFlags::maskCommand;
    if (modifierFlags & ModifierFlags::option) mask |= EventTapFlags::maskAlternate;
    if (modifierFlags & ModifierFlags::control) mask |= EventTapFlags::maskControl;
    if (modifierFlags & ModifierFlags::shift) mask |= EventTapFlags::maskShift;
    if (modifierFlags & ModifierFlags::function) mask |= EventTapFlags::maskSecondaryFn;
    return mask;
}

bool ShortcutKey::hotkeyMatches(const ShortcutKey& shortcut, std::uint64_t eventFlags, SidedModifierFlags sidedModifiers,
                                bool distinguishModifierSides) {
    const auto required = cgFlags(shortcut.modifierFlags);
    if ((eventFlags & required) != required) return false;
    // A shortcut stored without sides, as older records may be, accepts either side even when
    // sides are told apart.
    if (!distinguishModifierSides || shortcut.sidedModifiers.isEmpty()) return true;
    // Each stored side must be held, so a shortcut holding both Shift sides needs both keys down.
    if (!sidedModifiers.contains(shortcut.sidedModifiers)) return false;
    // This checks the shortcut against itself: its sides must cover each of its sided modifiers.
    // Control and Shift stored with only the left Control side therefore never match here.
    return shortcut.sidedModifiers.matches(shortcut.modifierFlags);
}

}  // namespace keyvarn
