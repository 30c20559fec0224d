/*
 * Derives what a shortcut row shows from its plain state and hands clicks to the owner's
 * callbacks. The recording, pending and hotkey values are reduced to one case for the keycaps and
 * one for the trailing buttons, and clear, confirm and cancel clicks do nothing unless their
 * button is the one on offer.
 */
#include <keyvarn/controls/ShortcutCaptureField.h>

#include <platform/ui/Paint.h>

#include <base/Localizer.h>

#include <tuple>

namespace keyvarn {

namespace {

namespace Paint = platform::ui::Paint;

void run(const std::function<void()>& callback) {
    // Calling an empty std::function would throw.
    if (callback) callback();
}

}  // namespace

// Callbacks are left out, as std::function has no equality. A new member that changes the drawing
// must join this tuple, or the widget would not rebuild for it.
bool ShortcutCaptureField::drawsLike(const ShortcutCaptureField& other) const {
    const auto drawn = [](const ShortcutCaptureField& field) {
        return std::tie(field.title, field.hotkey, field.isRecording, field.isPendingConfirmation, field.distinguishModifierSides,
                        field.displayTextOverride, field.isReadOnly, field.controlWidth, field.assignShortcutTitle);
    };
    return drawn(*this) == drawn(other);
}

ShortcutCaptureField::KeycapArea ShortcutCaptureField::keycapArea() const {
    // A pending capture shows its keycaps even while isRecording is still true.
    if (isRecording && !isPendingConfirmation) return KeycapArea::listening;
    if (!hotkey) return KeycapArea::empty;
    return KeycapArea::keycaps;
}

std::vector<std::string> ShortcutCaptureField::keycapLabels() const {
    // This also guards the dereference of hotkey below.
    if (keycapArea() != KeycapArea::keycaps) return {};
    auto labels = hotkey->modifierKeycaps(distinguishModifierSides);
    if (auto key = hotkey->inputKeycapLabel()) labels.push_back(*key);
    return labels;
}

ShortcutCaptureField::Trailing ShortcutCaptureField::trailing() const {
    // Tested before isRecording, since both can be set and a pending capture needs confirm as well
    // as cancel.
    if (isPendingConfirmation) return Trailing::confirmAndCancel;
    if (isRecording) return Trailing::cancel;
    if (isReadOnly || !hotkey) return Trailing::none;
    return Trailing::clear;
}

QColor ShortcutCaptureField::containerFill(platform::ui::ColorScheme scheme) {
    return scheme == platform::ui::ColorScheme::dark ? Paint::white(0.06) : Paint::black(0.04);
}

QColor ShortcutCaptureField::staticContainerBorderColor(platform::ui::ColorScheme scheme, bool isHovered) {
    if (scheme == platform::ui::ColorScheme::dark) return Paint::white(isHovered ? 0.15 : 0.08);
    return Paint::black(isHovered ? 0.15 : 0.10);
}

std::string ShortcutCaptureField::listeningText() { return base::Localizer::string("Keyvarn", listeningKey); }

void ShortcutCaptureField::tapKeycapArea() const {
    if (!isReadOnly) run(onFocus);
}
void ShortcutCaptureField::clickAssign() const { run(onFocus); }
void ShortcutCaptureField::clickClear() const {
    if (trailing() == Trailing::clear) run(onReset);
}
void ShortcutCaptureField::clickConfirm() const {
    if (trailing() == Trailing::confirmAndCancel) run(onConfirmPending);
}
void ShortcutCaptureField::clickCancel() const {
    if (trailing() == Trailing::confirmAndCancel || trailing() == Trailing::cancel) run(onCancelPending);
}

}  // namespace keyvarn
