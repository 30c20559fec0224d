/*
 * Works out which key and button presses to grab for the given settings and shortcut state.
 * grabSet walks the configured shortcuts, the toggle shortcut, the running capture and the fixed
 * keys in turn; the helpers turn these into presses and put them into one shared GrabList. The
 * list drops repeats, so the result keeps the order in which presses were first added.
 * Modifier-only chords have no key or button and add nothing.
 */
#include <mirelunefeature/shortcuts/ShortcutGrabSet.h>

#include "ShortcutShapes.h"

#include <algorithm>
#include <array>

namespace mirelunefeature {

namespace {

using platform::EventTap;
using Press = EventTap::DroppablePress;
using keyvarn::ModifierFlags;
using keyvarn::ShortcutKey;

constexpr std::array<std::uint64_t, 4> grabbableModifiers{ModifierFlags::shift, ModifierFlags::control, ModifierFlags::option,
                                                          ModifierFlags::command};

class GrabList {
public:
    void add(Press press) {
        if (std::find(presses_.begin(), presses_.end(), press) == presses_.end()) presses_.push_back(press);
    }
    std::vector<Press> take() { return std::move(presses_); }

private:
    std::vector<Press> presses_;
};

// The key or button of a shortcut that can be grabbed; none for a modifier-only chord.
std::optional<Press> pressOf(const ShortcutKey& shortcut) {
    if (shortcut.isMouseButton()) return Press{Press::Kind::button, *shortcut.mouseButtonNumber(), 0, false};
    if (shortcuts::isKeyChord(shortcut)) return Press{Press::Kind::key, shortcut.keyCode(), 0, false};
    return std::nullopt;
}

// A shortcut that needs the function modifier adds nothing, not even a press without that flag.
void addExact(GrabList& list, const std::optional<ShortcutKey>& shortcut) {
    if (!shortcut) return;
    auto press = pressOf(*shortcut);
    const std::uint64_t modifiers = ShortcutKey::cgFlags(shortcut->modifierFlags);
    if (!press || (modifiers & ModifierFlags::function) != 0) return;
    press->modifiers = modifiers;
    list.add(*press);
}

// Goes through the 16 subsets of the four modifiers and adds each to the required ones, so the
// press is still listed when extra modifiers are held. With command required, subsets with and
// without command give the same flags, and the list's duplicate check leaves 8 presses.
void addWithSupersets(GrabList& list, const std::optional<ShortcutKey>& shortcut) {
    if (!shortcut) return;
    const auto press = pressOf(*shortcut);
    const std::uint64_t required = ShortcutKey::cgFlags(shortcut->modifierFlags);
    if (!press || (required & ModifierFlags::function) != 0) return;
    for (unsigned combination = 0; combination < (1u << grabbableModifiers.size()); ++combination) {
        std::uint64_t modifiers = required;
        for (std::size_t bit = 0; bit < grabbableModifiers.size(); ++bit)
            if (combination & (1u << bit)) modifiers |= grabbableModifiers[bit];
        Press superset = *press;
        superset.modifiers = modifiers;
        list.add(superset);
    }
}

void addFixedKeys(GrabList& list, std::initializer_list<std::uint16_t> keyCodes) {
    for (std::uint16_t keyCode : keyCodes) list.add({Press::Kind::key, keyCode, 0, true});
}

}  // namespace

std::vector<Press> grabSet(const keelbase::SonatraSettings& settings, const std::optional<ShortcutKey>& toggleShortcut,
                           const ShortcutGrabState& state) {
    using shortcuts::FixedKeys;
    GrabList list;
    for (const auto& prompt : settings.prompts) addExact(list, prompt.keyboardShortcut);
    addExact(list, settings.rawOutputShortcut);
    for (keelbase::AIAutomationMethod method : shortcuts::configurableMethodsInOrder) {
        const auto section = settings.automationConfiguration.section(method);
        if (section.isEnabled) addExact(list, section.shortcut);
    }
    addWithSupersets(list, toggleShortcut);
    // While a capture is active its press is listed with anyModifiers, so it does not depend on
    // the modifiers the shortcut asked for.
    if (state.activeCapture) {
        if (auto press = pressOf(state.activeCapture->shortcut)) {
            press->anyModifiers = true;
            list.add(*press);
        }
    }
    if (state.isResultPanelShown)
        addFixedKeys(list, {FixedKeys::returnKey, FixedKeys::keypadEnter, FixedKeys::escape, FixedKeys::downArrow, FixedKeys::upArrow});
    // With the result panel also shown, these three keys are already in the list and are not added
    // twice.
    if (state.isAwaitingAutomationConfirmation) addFixedKeys(list, {FixedKeys::returnKey, FixedKeys::keypadEnter, FixedKeys::escape});
    return list.take();
}

}  // namespace mirelunefeature
