#include <tappelin/TappelinViewModel.h>

#include <tappelin/KeyItemLookup.h>
#include <tappelin/TappelinModelProtocol.h>
#include <tappelin/TappelinNotifications.h>

#include <mirelunestorage/StorageKeys.h>

#include <algorithm>
#include <random>

namespace tappelin {

namespace {

using mirelunestorage::StorageKeys;
using platform::ui::ColorScheme;

TappelinViewModel::Random uniformRandom() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](double low, double high) { return std::uniform_real_distribution<double>(low, high)(*engine); };
}

QColor opaque(QColor color, double opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

}  // namespace

TappelinViewModel::TappelinViewModel(TappelinModelProtocol& model, bool isMini, double scale, Random random)
    : model_(model),
      isMini_(isMini),
      scale_(scale),
      random_(random ? std::move(random) : uniformRandom()),
      themeMode_(StorageKeys.keyboardTheme.read()),
      showTouchGlow_(StorageKeys.showTouchGlow.read()),
      haloColorName_(StorageKeys.keyboardHaloColor.read()),
      mockTouch_(QPointF(0.5, 0.5), [this](const QPointF&) { changes_.notify(); }) {
    observe(TappelinNotifications::themeChanged, [this] { themeMode_ = StorageKeys.keyboardTheme.read(); });
    observe(TappelinNotifications::glowChanged, [this] { showTouchGlow_ = StorageKeys.showTouchGlow.read(); });
    observe(TappelinNotifications::haloColorChanged, [this] { haloColorName_ = StorageKeys.keyboardHaloColor.read(); });
}

TappelinViewModel::~TappelinViewModel() { floatingTask_.cancel(); }

void TappelinViewModel::observe(const char* name, std::function<void()> reread) {
    auto& center = base::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(name, [this, reread = std::move(reread)](const base::Notification&) {
        reread();
        changes_.notify();
    });
    observers_.emplace_back(center, token);
}

bool TappelinViewModel::isDarkModeActive(ColorScheme systemColorScheme) const {
    if (themeMode_ == "system") return systemColorScheme == ColorScheme::dark;
    return themeMode_ == "dark";
}

QColor TappelinViewModel::haloColor(const std::string& name) {
    using namespace platform::ui::Paint;
    if (name == "yellow") return yellow();
    if (name == "green") return green();
    if (name == "blue") return blue();
    if (name == "purple") return QColor::fromRgbF(0.75f, 0.35f, 0.95f, 1);
    if (name == "white") return white();
    return QColor::fromRgbF(0.35f, 0.78f, 0.98f, 1);  // cyan, the default for any other name
}

std::optional<ColorScheme> TappelinViewModel::requestedColorScheme() const {
    if (isMini_ || themeMode_ == "system") return std::nullopt;
    return themeMode_ == "light" ? ColorScheme::light : ColorScheme::dark;
}

TappelinViewModel::PanelBackgrounds TappelinViewModel::panelBackgrounds(bool isDark) const {
    using namespace platform::ui::Paint;
    if (isMini_) {
        const float level = isDark ? 0.15f : 0.92f;
        return {false, QColor::fromRgbF(level, level, level, 1), clear(), false};
    }
    return {true, clear(), isDark ? black(0.3) : opaque(QColor::fromRgbF(0.8f, 0.8f, 0.8f), 0.3), true};
}

QColor TappelinViewModel::borderColor(bool isDark) const {
    return isDark ? platform::ui::Paint::white(0.08) : platform::ui::Paint::black(0.12);
}

std::optional<TappelinViewModel::Glow> TappelinViewModel::glow() const {
    const bool visible = isMini_ || model_.isTouchGlowVisible();
    if (!visible || !showTouchGlow_) return std::nullopt;
    const QPointF focus = isMini_ ? mockTouch() : QPointF(model_.keyboardFocusX(), model_.keyboardFocusY());
    const QColor halo = haloColor();
    return Glow{{focus.x(), 1 - focus.y()}, 80 * scale_, {{0, opaque(halo, 0.18)}, {0.5, opaque(halo, 0.04)}, {1, platform::ui::Paint::clear()}}};
}

double TappelinViewModel::contentScale() const {
    if (isMini_ || !model_.isKeyboardAnimationsEnabled()) return 1;
    return model_.isKeyboardContentVisible() ? 1 : 0.8;
}

double TappelinViewModel::contentOpacity() const {
    if (isMini_ || !model_.isKeyboardAnimationsEnabled()) return 1;
    return model_.isKeyboardContentVisible() ? 1 : 0;
}

std::vector<KeyboardRowView> TappelinViewModel::rows(bool isDark) {
    std::vector<KeyboardRowView> rows;
    for (const KeyboardRow& row : keyboardLayout())
        rows.push_back({row, model_, isMini_, isHoveringMini_, hoveredMiniKey_, isDark, haloColor(), scale_,
                        [this](std::optional<KeyItem> key) { setHoveredMiniKey(std::move(key)); }});
    return rows;
}

std::vector<TappelinViewModel::PlacedContainer> TappelinViewModel::layout(bool isDark) {
    std::vector<PlacedContainer> placed;
    const double padding = 6 * scale_, gap = 6 * scale_, rowHeight = 42 * scale_;
    double y = padding;
    for (const KeyboardRowView& row : rows(isDark)) {
        double x = padding;
        for (KeyCapContainerView& container : row.containers()) {
            const double width = container.calculatedWidth();
            placed.push_back({std::move(container), {x, y, width, rowHeight}});
            x += width + gap;
        }
        y += rowHeight + gap;
    }
    return placed;
}

void TappelinViewModel::setHoveredMiniKey(std::optional<KeyItem> key) {
    hoveredMiniKey_ = std::move(key);
    changes_.notify();
}

void TappelinViewModel::hover(QPointF location) {
    if (!isMini_) return;
    isHoveringMini_ = true;
    const double x = std::clamp(location.x() / (designWidth * scale_), 0.0, 1.0);
    const double y = 1 - std::clamp(location.y() / (designHeight * scale_), 0.0, 1.0);
    mockTouch_.set({x, y});
}

void TappelinViewModel::hoverEnded() {
    if (!isMini_) return;
    isHoveringMini_ = false;
    changes_.notify();
    startFloating();
}

void TappelinViewModel::appear() {
    if (isMini_) startFloating();
}

void TappelinViewModel::disappear() {
    floatingTask_.cancel();
    floating_ = false;
}

void TappelinViewModel::startFloating() {
    floatingTask_.cancel();
    floating_ = true;
    floatStep();
}

void TappelinViewModel::floatStep() {
    if (!isHoveringMini_) {
        const double duration = random_(2.0, 3.5);
        const double x = random_(0.15, 0.85);
        const double y = random_(0.15, 0.85);
        mockTouch_.animate({x, y}, platform::ui::Animation::easeInOut(duration));
    }
    floatingTask_ = platform::Scheduler::shared().after(platform::Duration(3.8), [this] { floatStep(); });
}

}  // namespace tappelin
