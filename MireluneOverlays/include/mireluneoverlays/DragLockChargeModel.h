#pragma once

#include <platform/ui/Animation.h>

#include <QObject>

namespace mireluneoverlays {

// The drag-lock ring's state: (name, initial value). A write of an equal value notifies nobody.
#define MIRELUNE_DRAG_LOCK_CHARGE_MODEL(X) \
    X(progress, 0.0)                       \
    X(isFull, false)                       \
    X(flashWhiteOpacity, 0.0)              \
    X(displayScale, 1.0)                   \
    X(isVisible, false)

// What the drag-lock ring draws, written by its controller. Each field has its own change
// signal; a write carries the animation the ring moves to the new value with (none: a jump).
// Main thread.
class DragLockChargeModel final : public QObject {
    Q_OBJECT

public:
    double progress() const { return progress_; }
    bool isFull() const { return isFull_; }
    double flashWhiteOpacity() const { return flashWhiteOpacity_; }
    double displayScale() const { return displayScale_; }
    bool isVisible() const { return isVisible_; }

    void set_progress(double value);
    void set_isFull(bool value);
    void set_flashWhiteOpacity(double value, platform::ui::Animation animation = platform::ui::Animation::none());
    void set_displayScale(double value, platform::ui::Animation animation = platform::ui::Animation::none());
    void set_isVisible(bool value);

    // The animation of the last write of flashWhiteOpacity or displayScale.
    const platform::ui::Animation& animation() const { return animation_; }

Q_SIGNALS:
    void progressChanged();
    void isFullChanged();
    void flashWhiteOpacityChanged();
    void displayScaleChanged();
    void isVisibleChanged();

private:
#define MIRELUNE_DRAG_LOCK_CHARGE_FIELD(name, initial) decltype(initial) name##_ = initial;
    MIRELUNE_DRAG_LOCK_CHARGE_MODEL(MIRELUNE_DRAG_LOCK_CHARGE_FIELD)
#undef MIRELUNE_DRAG_LOCK_CHARGE_FIELD
    platform::ui::Animation animation_;
};

}  // namespace mireluneoverlays
