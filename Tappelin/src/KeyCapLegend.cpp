#include <tappelin/KeyCapLegend.h>

#include <tappelin/KeyboardCharacterResolver.h>

#include <base/Localizer.h>
#include <base/Text.h>

#include <QFont>

#include <array>
#include <map>
#include <mutex>

namespace tappelin {

namespace {

using Element = KeyCapLegend::Element;
using Kind = Element::Kind;
using platform::ui::Paint::black;
using platform::ui::Paint::white;

constexpr int medium = QFont::Medium;
// The dimmed texts (a function key's name, the inactive symbol of a pair) keep 4.5:1 against the
// cap in both appearances, over any desktop behind the translucent panel; fainter would not.
constexpr double secondaryTextOpacity = 0.6;

bool isSingleLetter(const std::string& label) {
    if (base::graphemeCount(label) != 1) return false;
    return base::uppercased(label) != base::lowercased(label);
}

QColor dim(bool isDarkMode, double opacity) { return isDarkMode ? white(opacity) : black(opacity); }

Element text(std::string content, double size, int weight, Qt::Alignment alignment = Qt::AlignCenter, QMarginsF padding = {}) {
    Element element;
    element.content = std::move(content);
    element.fontSize = size;
    element.weight = weight;
    element.alignment = alignment;
    element.padding = padding;
    return element;
}

Element symbol(std::string name, double size, Qt::Alignment alignment = Qt::AlignCenter, QMarginsF padding = {}) {
    Element element = text(std::move(name), size, 0, alignment, padding);
    element.kind = Kind::symbol;
    return element;
}

// A key's localised name in the bottom corner of its side.
Element name(const char* key, bool leading, double s) {
    const Qt::Alignment side = leading ? Qt::AlignLeft : Qt::AlignRight;
    const QMarginsF padding = leading ? QMarginsF(5 * s, 0, 0, 4 * s) : QMarginsF(0, 0, 5 * s, 4 * s);
    return text(KeyCapLegend::keyName(key), 9.5 * s, medium, side | Qt::AlignBottom, padding);
}

std::vector<Element> symbolPair(const KeyCapView& cap, const SymbolPair& pair) {
    const double s = cap.scale;
    const QColor emphasised = cap.isDarkMode ? white() : black();
    const QColor other = dim(cap.isDarkMode, secondaryTextOpacity);
    // The stack (10 s over 11 s, 3 s apart) inset 5 s above and below, centred.
    Element top = text(pair.top, 10 * s, medium, Qt::AlignHCenter | Qt::AlignTop, {0, 5 * s, 0, 0});
    Element bottom = text(pair.bottom, 11 * s, medium, Qt::AlignHCenter | Qt::AlignBottom, {0, 0, 0, 5 * s});
    top.color = cap.isShiftActive ? emphasised : other;
    bottom.color = cap.isShiftActive ? other : emphasised;
    return {top, bottom};
}

std::vector<Element> letter(const KeyCapView& cap) {
    const double s = cap.scale;
    std::vector<Element> elements{text(base::uppercased(cap.key.label), 14 * s, medium)};
    if (cap.key.label == "F" || cap.key.label == "J") {
        Element bar;
        bar.kind = Kind::bar;
        bar.size = {8 * s, 1.2 * s};
        bar.color = dim(cap.isDarkMode, 0.4);
        bar.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        bar.padding = {0, 0, 0, 4 * s};
        elements.push_back(bar);
    }
    return elements;
}

std::vector<Element> functionKey(const KeyCapView& cap, const std::string& icon) {
    const double s = cap.scale;
    Element label = text(cap.key.label, 8 * s, QFont::DemiBold, Qt::AlignHCenter | Qt::AlignBottom, {0, 0, 0, 4 * s});
    label.color = dim(cap.isDarkMode, secondaryTextOpacity);
    return {symbol(icon, 9.5 * s, Qt::AlignHCenter | Qt::AlignTop, {0, 7 * s, 0, 0}), label};
}

struct ModifierLegend {
    std::uint16_t keyCode;
    const char* glyph;  // none: the key is known by its name alone
    int weight;
    bool leading;
    const char* name;
};

// The keys are named by what they send here: command sends Super and option Alt, which this
// desktop's keyboards label in words, with no glyph; control keeps the caret of "^C".
constexpr std::array<ModifierLegend, 5> modifierLegends{{
    {59, "^", QFont::Bold, true, "KeyboardKey.Control"},
    {58, nullptr, medium, true, "KeyboardKey.Option"},
    {55, nullptr, medium, true, "KeyboardKey.Command"},
    {54, nullptr, medium, false, "KeyboardKey.Command"},
    {61, nullptr, medium, false, "KeyboardKey.Option"},
}};

std::vector<Element> modifier(const KeyCapView& cap, const ModifierLegend& legend) {
    const double s = cap.scale;
    if (!legend.glyph) return {name(legend.name, legend.leading, s)};
    const Qt::Alignment side = legend.leading ? Qt::AlignLeft : Qt::AlignRight;
    const QMarginsF padding = legend.leading ? QMarginsF(5 * s, 4 * s, 0, 0) : QMarginsF(0, 4 * s, 5 * s, 0);
    // The glyph is a key of the table, so a translation may replace it.
    Element glyph = text(base::Localizer::string("Tappelin", legend.glyph), 10 * s, legend.weight, side | Qt::AlignTop, padding);
    return {glyph, name(legend.name, legend.leading, s)};
}

std::vector<Element> capsLock(const KeyCapView& cap) {
    const double s = cap.scale;
    Element indicator;
    indicator.kind = Kind::indicator;
    indicator.size = {3.5 * s, 3.5 * s};
    indicator.color = cap.isShiftActive ? platform::ui::Paint::green() : dim(cap.isDarkMode, 0.2);
    if (cap.isShiftActive) indicator.shadow = platform::ui::Shadow{platform::ui::Paint::green(0.8), 2 * s, {}};
    indicator.alignment = Qt::AlignLeft | Qt::AlignTop;
    indicator.padding = {5 * s, 5 * s, 0, 0};
    return {indicator, name("KeyboardKey.CapsLock", true, s)};
}

std::vector<Element> byKeyCode(const KeyCapView& cap) {
    const double s = cap.scale;
    switch (cap.key.keyCode) {
    case 63: return {name("KeyboardKey.Function", true, s)};
    case 107: return {symbol("lock.fill", 11 * s)};
    case 53: return {name("KeyboardKey.Escape", true, s)};
    case 48: return {name("KeyboardKey.Tab", true, s)};
    case 56: return {name("KeyboardKey.Shift", true, s)};
    case 51: return {name("KeyboardKey.Delete", false, s)};
    case 36: return {name("KeyboardKey.Return", false, s)};
    case 60: return {name("KeyboardKey.Shift", false, s)};
    case 57: return capsLock(cap);
    case 49: return {};
    default: break;
    }
    for (const ModifierLegend& legend : modifierLegends)
        if (legend.keyCode == cap.key.keyCode) return modifier(cap, legend);
    return {text(cap.key.label, 9.5 * s, medium)};  // the arrows and any other key
}

}  // namespace

KeyCapLegend KeyCapLegend::of(const KeyCapView& cap) {
    const double s = cap.scale;
    if (cap.isOptionActive && supportsModifierRelabel(cap)) {
        if (auto typed = KeyboardCharacterResolver::displayCharacter(cap.key.keyCode, {cap.isShiftActive, true, false, false}))
            return {Rule::optionLayer, {modifierLayerLabel(*typed, (isSingleLetter(cap.key.label) ? 14 : 11) * s)}};
    }
    if (auto pair = cap.symbolPairs->find(cap.key.keyCode); pair != cap.symbolPairs->end())
        return {Rule::symbolPair, symbolPair(cap, pair->second)};
    if (isSingleLetter(cap.key.label)) return {Rule::letter, letter(cap)};
    if (auto icon = functionKeyIcon(cap.key.keyCode)) return {Rule::functionKey, functionKey(cap, *icon)};
    return {Rule::byKeyCode, byKeyCode(cap)};
}

bool KeyCapLegend::supportsModifierRelabel(const KeyCapView& cap) {
    return isSingleLetter(cap.key.label) || cap.symbolPairs->contains(cap.key.keyCode);
}

KeyCapLegend::Element KeyCapLegend::modifierLayerLabel(const std::string& content, double fontSize) {
    Element element = text(content, fontSize, medium);
    element.minimumScaleFactor = 0.5;
    return element;
}

// Only the actions this desktop has too: brightness, media and volume. Dictation (F5), focus
// (F6), the window overview (F3) and search (F4) have no counterpart here, so those keys show
// their F-number.
std::optional<std::string> KeyCapLegend::functionKeyIcon(std::uint16_t keyCode) {
    static constexpr const char* icons[] = {
        /* 96 */ nullptr,  /* 97 */ nullptr,         /* 98 */ "backward",        /* 99 */ nullptr,
        /* 100 */ "playpause", /* 101 */ "forward",  nullptr,                    /* 103 */ "speaker.wave.1",
        nullptr,        nullptr,                    nullptr,                    nullptr,
        nullptr,        /* 109 */ "speaker.slash",  nullptr,                    /* 111 */ "speaker.wave.3",
        nullptr,        nullptr,                    nullptr,                    nullptr,
        nullptr,        nullptr,                    /* 118 */ nullptr,           nullptr,
        /* 120 */ "sun.max", nullptr,               /* 122 */ "sun.min",
    };
    if (keyCode < 96 || keyCode > 122) return std::nullopt;
    const char* icon = icons[keyCode - 96];
    if (!icon) return std::nullopt;
    return icon;
}

const std::string& KeyCapLegend::keyName(const std::string& key) {
    static std::mutex mutex;
    static std::map<std::string, std::string> names;
    std::lock_guard lock(mutex);
    auto found = names.find(key);
    if (found == names.end()) found = names.emplace(key, base::Localizer::string("Tappelin", key)).first;
    return found->second;
}

}  // namespace tappelin
