#pragma once

#include <tappelin/KeyCapContainerView.h>
#include <tappelin/KeyItem.h>
#include <tappelin/KeyboardRowView.h>

#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/Paint.h>

#include <base/NotificationCenter.h>

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tappelin {

class TappelinModelProtocol;

// The rules of the whole keyboard: theme, halo colour, backgrounds, border and touch glow, the
// content's visibility, the rows, the preview's hover and its floating glow. It keeps its own copy
// of the theme, glow switch and halo colour, rereading each on the settings page's notification.
// The floating runs on platform::Scheduler::shared() and the frame clock. Main thread.
class TappelinViewModel {
public:
    // Uniform in [low, high]; tests fix it.
    using Random = std::function<double(double low, double high)>;

    struct PanelBackgrounds {
        bool isMaterial = false;  // the translucent material, else `base` as it stands
        QColor base;
        QColor tint;
        bool isDragEnabled = false;
        friend bool operator==(const PanelBackgrounds&, const PanelBackgrounds&) = default;
    };
    // A radial gradient over the keyboard frame, composited additively.
    struct Glow {
        QPointF centre;  // unit coordinates, y from the top
        double radius = 0;
        std::vector<platform::ui::GradientStop> stops;
        friend bool operator==(const Glow&, const Glow&) = default;
    };

    static constexpr double designWidth = 715;
    static constexpr double designHeight = 294;

    TappelinViewModel(TappelinModelProtocol& model, bool isMini, double scale, Random random = {});
    ~TappelinViewModel();
    TappelinViewModel(const TappelinViewModel&) = delete;
    TappelinViewModel& operator=(const TappelinViewModel&) = delete;

    TappelinModelProtocol& model() const { return model_; }
    bool isMini() const { return isMini_; }
    double scale() const { return scale_; }
    const std::string& themeMode() const { return themeMode_; }
    bool showTouchGlow() const { return showTouchGlow_; }
    const std::string& haloColorName() const { return haloColorName_; }

    bool isDarkModeActive(platform::ui::ColorScheme systemColorScheme) const;
    static QColor haloColor(const std::string& name);
    QColor haloColor() const { return haloColor(haloColorName_); }
    // What the view asks its window for; none keeps the window's own.
    std::optional<platform::ui::ColorScheme> requestedColorScheme() const;

    double cornerRadius() const { return 20 * scale_; }
    PanelBackgrounds panelBackgrounds(bool isDark) const;
    QColor borderColor(bool isDark) const;
    static constexpr double borderWidth = 1;
    std::optional<Glow> glow() const;
    static platform::ui::Animation glowAnimation() { return platform::ui::Animation::easeInOut(0.6); }
    double contentScale() const;
    double contentOpacity() const;

    std::vector<KeyboardRowView> rows(bool isDark);
    // Every key's containers and where each lies in the keyboard frame (top-left origin).
    struct PlacedContainer {
        KeyCapContainerView container;
        QRectF frame;
    };
    std::vector<PlacedContainer> layout(bool isDark);

    QPointF mockTouch() const { return mockTouch_.value(); }
    bool isHoveringMini() const { return isHoveringMini_; }
    const std::optional<KeyItem>& hoveredMiniKey() const { return hoveredMiniKey_; }
    void setHoveredMiniKey(std::optional<KeyItem> key);
    bool isFloating() const { return floating_; }

    // The pointer over the keyboard frame, top-left origin; only the preview follows it.
    void hover(QPointF location);
    void hoverEnded();
    void appear();
    void disappear();

    // changed() whenever something drawn here moved: a setting reread, hover, floating frames.
    platform::ui::Notifier& changes() { return changes_; }

private:
    void startFloating();
    void floatStep();
    void observe(const char* name, std::function<void()> reread);

    TappelinModelProtocol& model_;
    const bool isMini_;
    const double scale_;
    Random random_;
    std::string themeMode_;
    bool showTouchGlow_;
    std::string haloColorName_;
    platform::ui::AnimatedValue<QPointF> mockTouch_;
    std::optional<KeyItem> hoveredMiniKey_;
    bool isHoveringMini_ = false;
    bool floating_ = false;
    platform::TimerHandle floatingTask_;
    std::vector<base::ObserverRegistration> observers_;
    platform::ui::Notifier changes_;
};

}  // namespace tappelin
