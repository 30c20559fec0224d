/*
 * Decides what a keycap shows and how it looks, and leaves the painting to a widget. content tests
 * the label for a mouse button, then for a sided modifier, and otherwise shows it whole.
 */
#include <keyvarn/controls/KeycapView.h>

#include <keyvarn/controls/KeyvarnEnvironment.h>

#include <QString>

namespace keyvarn {

namespace {

using platform::ui::FontSpec;
namespace Paint = platform::ui::Paint;

QString labelText(const std::string& label) { return QString::fromStdString(label); }

}  // namespace

bool KeycapView::isMouseButton() const {
    const QString text = labelText(label);
    // "M4" and "M12" count as mouse buttons; a lone "M" is too short and stays a letter key.
    if (text.size() < 2 || !text.startsWith('M')) return false;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!text[i].isDigit()) return false;
    return true;
}

std::optional<KeycapView::SidedModifierParts> KeycapView::sidedModifierParts() const {
    // Characters, not bytes: a label may be a key name of several bytes.
    const auto characters = labelText(label).toUcs4();
    // Three characters are the least that leave a symbol after the side letter and the space.
    if (characters.size() < 3 || characters[1] != U' ' || (characters[0] != U'L' && characters[0] != U'R')) return std::nullopt;
    // Byte offsets work here because the first two characters are known to be ASCII, one byte
    // each: "L Shift" gives "L" and "Shift".
    return SidedModifierParts{label.substr(0, 1), label.substr(2)};
}

std::vector<KeycapView::Piece> KeycapView::content() const {
    if (isMouseButton())
        return {{true, "mouse", FontSpec::system(9, platform::ui::semiboldWeight)}, {false, label, FontSpec::system(10, platform::ui::semiboldWeight)}};
    if (auto parts = sidedModifierParts())
        return {{false, parts->side, FontSpec::system(9, platform::ui::boldWeight)},
                {false, parts->symbol, FontSpec::system(10, platform::ui::semiboldWeight)}};
    return {{false, label, FontSpec::system(10, platform::ui::semiboldWeight)}};
}

KeycapView::Appearance KeycapView::appearance(platform::ui::ColorScheme scheme, KeyvarnStyle::Color highlight) const {
    const bool dark = scheme == platform::ui::ColorScheme::dark;
    // Setup mode draws an outline only: there is no fill, and the shadow's zero alpha makes the
    // widget skip it.
    if (isInSetupMode) return {std::nullopt, qColor(highlight), 1.5, {Paint::black(0), 1.5, {0, 1}}};
    return {dark ? Paint::white(0.12) : Paint::black(0.06), dark ? Paint::white(0.18) : Paint::black(0.12), 1,
            {Paint::black(dark ? 0.4 : 0.15), 1.5, {0, 1}}};
}

}  // namespace keyvarn
