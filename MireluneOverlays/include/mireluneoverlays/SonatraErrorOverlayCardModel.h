#pragma once

#include <mireluneoverlays/SonatraErrorPresentation.h>

#include <platform/Geometry.h>
#include <platform/Scheduler.h>
#include <platform/ui/Screen.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace mireluneoverlays {

class SonatraErrorOverlayInteractionModel;
class VoiceCaptureOverlayModel;

// The provider's own message inside an error's JSON: a string at "error"."message"; none for
// any other shape, or for text that is not JSON.
std::optional<std::string> nestedErrorMessage(const std::optional<std::string>& rawJSON);

// The error card's sizes for a base font size on a screen.
struct SonatraErrorOverlayMetrics {
    double cardWidth = 0;
    double headerFontSize = 0;
    double reminderFontSize = 0;
    double buttonSize = 0;
    double iconFontSize = 0;
    double ringLineWidth = 0;

    static SonatraErrorOverlayMetrics of(double panelFontSize, const platform::ui::Screen& screen);
    friend bool operator==(const SonatraErrorOverlayMetrics&, const SonatraErrorOverlayMetrics&) = default;
};

// The error card while the overlay model holds an error: its summary or details, the hint for
// the remote, and the six-second countdown to its dismissal, paused while the pointer rests on
// it or its details are open. A card appears when an error arrives and goes when it is cleared;
// a new error over a shown card restarts the countdown. Its countdown ticks every 50 ms on
// platform::Scheduler::shared(). Main thread.
class SonatraErrorOverlayCardModel final : public QObject {
    Q_OBJECT

public:
    static constexpr double autoDismissDuration = 6.0;
    static constexpr platform::Duration tick{0.05};
    static constexpr double detailsBoxHeight = 160;
    static constexpr double detailsPadding = 8;
    static constexpr double detailsFontSize = 11;
    static constexpr double stackSpacing = 12;
    static constexpr double headerSpacing = 8;
    static constexpr double cardPadding = 20;
    static constexpr double shadowMargin = 24;
    static constexpr double cornerRadius = 20;

    SonatraErrorOverlayCardModel(VoiceCaptureOverlayModel* model, platform::ui::Screen targetScreen,
                                 SonatraErrorOverlayInteractionModel& interactionModel, std::function<void()> onLayoutChanged);
    ~SonatraErrorOverlayCardModel() override;

    // A card shows while the model holds an error.
    const std::optional<SonatraErrorPresentation>& presentation() const { return presentation_; }
    bool animateIn() const { return animateIn_; }
    bool showFullJSON() const { return showFullJSON_; }
    bool isOverlayHovered() const { return isOverlayHovered_; }
    double remainingAutoDismissDuration() const { return remainingAutoDismissDuration_; }
    double ringProgress() const { return remainingAutoDismissDuration_ / autoDismissDuration; }

    std::optional<std::string> nestedErrorMessage() const;
    // The raw JSON in the details, else the provider's message, else the summary.
    std::string headerTitle() const;
    // The warning sign switches to the details only when there is a provider's message.
    bool isHeaderClickable() const { return nestedErrorMessage().has_value(); }
    std::optional<std::string> reminderText() const;
    std::string closeButtonTitle() const;
    bool overlayLiquidGradientEnabled() const;
    SonatraErrorOverlayMetrics metrics() const;
    // The card's size with its padding and shadow margin, measured ahead of layout.
    platform::Size naturalSize() const;

    void setHovered(bool hovered);
    // The warning sign's action.
    void toggleDetails();
    // The close button's action.
    void dismiss();

Q_SIGNALS:
    void changed();
    // A card appeared or went away.
    void presenceChanged();

private:
    void presentationChanged();
    void appear();
    void disappear();
    void setShowFullJSON(bool show);
    void detailsRequested();
    void resetCountdown();
    void countdownStep();
    void triggerAutoDismiss();
    void cancelCountdown();
    double panelFontSize() const;

    QPointer<VoiceCaptureOverlayModel> model_;
    const platform::ui::Screen targetScreen_;
    std::function<void()> onLayoutChanged_;
    std::optional<SonatraErrorPresentation> presentation_;
    bool animateIn_ = false;
    bool showFullJSON_ = false;
    bool isOverlayHovered_ = false;
    double remainingAutoDismissDuration_ = autoDismissDuration;
    std::optional<platform::TimerHandle> countdownTask_;
    bool didFireAutoDismiss_ = false;
};

}  // namespace mireluneoverlays
