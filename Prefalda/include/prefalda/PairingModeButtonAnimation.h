#pragma once

#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>

#include <base/Date.h>

#include <QWidget>

#include <optional>

namespace prefalda {

// The two remote buttons to hold for pairing, Volume Up and Back, shown held for the first
// `highlightSeconds` of every `cycleSeconds` from `startDate` and released for the rest. While
// it is on screen the look is re-evaluated 30 times a second on platform::Scheduler::shared();
// each change between held and released eases in and out over 0.35 s. Main thread.
class PairingModeButtonAnimation final : public QWidget {
    Q_OBJECT

public:
    static constexpr platform::Duration updateInterval{1.0 / 30};
    static constexpr double transitionSeconds = 0.35;

    // held = fmod(elapsed, cycle) < highlight: negative elapsed keeps its sign, and a cycle of 0
    // gives not-a-number, which is never held.
    static bool isHeld(double elapsedSeconds, double cycleSeconds, double highlightSeconds);

    PairingModeButtonAnimation(base::Date startDate, double cycleSeconds, double highlightSeconds, QWidget* parent = nullptr);
    ~PairingModeButtonAnimation() override;

    bool isHeld() const { return isHeld_; }
    // 1 while fully held, 0 while fully released, between during a transition.
    double heldPresence() const { return presence_.value(); }
    QSize sizeHint() const override { return {160, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void stopTicking();
    void paintButton(QPainter& painter, QPointF centre, const char* glyph, bool mirrored, const std::string& caption);

    base::Date startDate_;
    double cycleSeconds_;
    double highlightSeconds_;
    bool isHeld_ = false;
    platform::ui::AnimatedValue<double> presence_;
    std::optional<platform::TimerHandle> timer_;
};

}  // namespace prefalda
