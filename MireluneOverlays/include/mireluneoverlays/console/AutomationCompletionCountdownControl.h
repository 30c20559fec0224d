#pragma once

#include <mireluneoverlays/console/AutomationCompletionCountdownModel.h>

#include <platform/ui/AnimatedValue.h>

#include <QPixmap>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace mireluneoverlays {

class CountdownRingView;

// The auto-close capsule of a finished run: the seconds left inside a shrinking green ring,
// and a pause button that hides it for good. The host keeps it at its place (a rebuilt control
// would count again from the start). Main thread.
class AutomationCompletionCountdownControl final : public QWidget {
    Q_OBJECT

public:
    AutomationCompletionCountdownControl(bool isDynamicIsland, int totalSeconds, std::function<void()> onTimeout, QWidget* parent = nullptr);
    ~AutomationCompletionCountdownControl() override;

    // The host's render: the same values change nothing.
    void setOnTimeout(std::function<void()> onTimeout) { model_.setOnTimeout(std::move(onTimeout)); }

    const AutomationCompletionCountdownModel& model() const { return model_; }
    bool isDynamicIsland() const { return isDynamicIsland_; }
    bool isHovered() const { return isHovered_; }
    double pauseButtonOpacity() const { return isHovered_ ? 1.0 : 0.72; }
    // The ring's drawn fraction, moving to the model's in 0.18 s after a tick.
    double shownRingProgress() const { return ringProgress_.value(); }
    CountdownRingView& ring() const { return *ring_; }
    QAbstractButton& pauseButton() const { return *pause_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void modelChanged(bool ringAnimates);
    void layoutParts();

    bool isDynamicIsland_;
    AutomationCompletionCountdownModel model_;
    CountdownRingView* ring_;
    QAbstractButton* pause_;
    QWidget* seconds_;
    platform::ui::AnimatedValue<double> ringProgress_;
    // A paused capsule leaves as a picture that fades and shrinks to 92 % in 0.14 s.
    QPixmap departing_;
    platform::ui::AnimatedValue<double> departure_;
    bool isHovered_ = false;
};

}  // namespace mireluneoverlays
