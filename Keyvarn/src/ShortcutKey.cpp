#include <keyvarn/ShortcutKey.h>

#include <base/JsonCoding.h>

namespace keyvarn {

void from_json(const base::Json& json, ShortcutKey::Input& input) {
    // Only "keyboard" names a key; any other type text is read as a mouse button, which is
    // how records written by other builds have always been read back.
    auto type = base::decodeKey<std::string>(json, "type");
    if (type == "keyboard")
        input = ShortcutKey::Input::keyboard(base::decodeKey<std::uint16_t>(json, "value"));
    else
        input = ShortcutKey::Input::mouseButton(base::decodeKey<std::int64_t>(json, "value"));
}

void to_json(base::Json& json, const ShortcutKey& shortcut) {
    base::encodeFields(json, shortcut);
    // Written for readers of the older form, which knew only "keyCode".
    base::encodeKey(json, "keyCode", shortcut.keyCode());
}

void from_json(const base::Json& json, ShortcutKey& shortcut) {
    base::requireObject(json);
    auto modifierFlags = base::decodeKey<std::uint64_t>(json, "modifierFlags");
    auto sidedModifiers = base::decodeOptionalKey<SidedModifierFlags>(json, "sidedModifiers").value_or(SidedModifierFlags());

    ShortcutKey::Input input;
    auto storedInput = json.find("input");
    if (storedInput != json.end() && !storedInput->is_null()) {
        input = base::decodeKey<ShortcutKey::Input>(json, "input");
    } else {
        // The older form kept only a key code; without one the modifiers alone are the shortcut.
        auto keyCode = base::decodeOptionalKey<std::uint16_t>(json, "keyCode");
        input = ShortcutKey::Input::keyboard(keyCode.value_or(ShortcutKey::modifierOnlyKeyCode));
    }
    shortcut = ShortcutKey(input, modifierFlags, sidedModifiers);
}

void to_json(base::Json& json, const SidedModifierFlags& flags) { json = flags.rawValue; }

void from_json(const base::Json& json, SidedModifierFlags& flags) {
    flags = SidedModifierFlags(base::decode<std::int64_t>(json));
}

}  // namespace keyvarn
