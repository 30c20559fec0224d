#pragma once

#include <keyvarn/SidedModifierFlags.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/RawValues.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keyvarn {

// A user-chosen shortcut: a key chord, a mouse-button chord, or modifier keys alone. Its JSON
// form is stored by several libraries and must not change.
struct ShortcutKey {
    // What is pressed besides the modifiers. Its JSON form is {"type": ..., "value": ...}, not
    // the one-key-object form of other enumerations with payload.
    class Input {
    public:
        enum class Kind { keyboard, mouseButton };

        // A default input is the modifier-only marker, so a default shortcut holds no key.
        constexpr Input() = default;
        static constexpr Input keyboard(std::uint16_t keyCode) { return Input(Kind::keyboard, keyCode); }
        static constexpr Input mouseButton(std::int64_t buttonNumber) { return Input(Kind::mouseButton, buttonNumber); }

        constexpr Kind kind() const { return kind_; }
        // The payload of the matching case; none for the other case.
        constexpr std::optional<std::uint16_t> keyCode() const {
            if (kind_ != Kind::keyboard) return std::nullopt;
            return static_cast<std::uint16_t>(payload_);
        }
        constexpr std::optional<std::int64_t> mouseButtonNumber() const {
            if (kind_ != Kind::mouseButton) return std::nullopt;
            return payload_;
        }

        // Same case and same payload: keyboard(5) never equals mouseButton(5).
        friend constexpr bool operator==(const Input&, const Input&) = default;

    private:
        friend struct base::Fields<Input>;
        constexpr Input(Kind kind, std::int64_t payload) : kind_(kind), payload_(payload) {}
        Kind kind_ = Kind::keyboard;
        std::int64_t payload_ = 65535;
    };

    static constexpr std::uint16_t modifierOnlyKeyCode = 65535;
    static constexpr std::int64_t middleMouseButtonNumber = 2;

    Input input;
    std::uint64_t modifierFlags = 0;
    SidedModifierFlags sidedModifiers;

    constexpr ShortcutKey() = default;
    constexpr ShortcutKey(Input input, std::uint64_t modifierFlags, SidedModifierFlags sidedModifiers)
        : input(input), modifierFlags(modifierFlags), sidedModifiers(sidedModifiers) {}
    constexpr ShortcutKey(std::uint16_t keyCode, std::uint64_t modifierFlags, SidedModifierFlags sidedModifiers)
        : input(Input::keyboard(keyCode)), modifierFlags(modifierFlags), sidedModifiers(sidedModifiers) {}

    // The key code of a keyboard input; modifierOnlyKeyCode for a mouse button.
    constexpr std::uint16_t keyCode() const { return input.keyCode().value_or(modifierOnlyKeyCode); }
    constexpr std::optional<std::int64_t> mouseButtonNumber() const { return input.mouseButtonNumber(); }
    constexpr bool isMouseButton() const { return input.kind() == Input::Kind::mouseButton; }

    friend constexpr bool operator==(const ShortcutKey&, const ShortcutKey&) = default;

    // Names. Key names other than the fixed ones come from the current keyboard layout.
    static std::string modifierSymbols(std::uint64_t flags, SidedModifierFlags sidedModifiers);
    std::vector<std::string> modifierKeycaps(bool distinguishModifierSides) const;
    static std::string keyCodeDisplayString(std::uint16_t keyCode);
    static std::string mouseButtonDisplayString(std::int64_t buttonNumber);
    static std::string inputDisplayString(Input input);
    // None for a modifier-only shortcut.
    std::optional<std::string> inputKeycapLabel() const;
    static std::string displayString(const ShortcutKey& shortcut, bool distinguishModifierSides);
    // The one-line text with sides told apart.
    std::string displayString() const;

    // Matching of live events. The key code or mouse button is compared by the caller.
    static std::uint64_t cgFlags(std::uint64_t modifierFlags);
    static bool hotkeyMatches(const ShortcutKey& shortcut, std::uint64_t eventFlags, SidedModifierFlags sidedModifiers,
                              bool distinguishModifierSides);

    // Menu items: a one-character key equivalent and a modifier mask.
    std::optional<std::string> menuItemKeyEquivalent() const;
    std::uint64_t menuItemModifierMask() const;
    static std::optional<std::string> menuItemKeyEquivalentString(std::uint16_t keyCode);
};

// The stored form: {"input": {...}, "modifierFlags": n, "sidedModifiers": n, "keyCode": n}.
// Reading also takes the older form without "input" (see ShortcutKey.cpp).
void to_json(base::Json& json, const ShortcutKey& shortcut);
void from_json(const base::Json& json, ShortcutKey& shortcut);
// Written from the field list; read leniently (see ShortcutKey.cpp).
void from_json(const base::Json& json, ShortcutKey::Input& input);

}  // namespace keyvarn

template <>
struct base::RawValues<keyvarn::ShortcutKey::Input::Kind> {
    using enum keyvarn::ShortcutKey::Input::Kind;
    static constexpr base::RawCase<keyvarn::ShortcutKey::Input::Kind> cases[] = {{keyboard, "keyboard"},
                                                                                 {mouseButton, "mouseButton"}};
};

template <>
struct base::Fields<keyvarn::ShortcutKey::Input> {
    using R = keyvarn::ShortcutKey::Input;
    static constexpr std::tuple list{Field{"type", &R::kind_}, Field{"value", &R::payload_}};
};

template <>
struct base::Fields<keyvarn::ShortcutKey> {
    using R = keyvarn::ShortcutKey;
    static constexpr std::tuple list{
        Field{"input", &R::input}, Field{"modifierFlags", &R::modifierFlags}, Field{"sidedModifiers", &R::sidedModifiers}};
};
