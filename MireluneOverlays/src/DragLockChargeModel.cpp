#include <mireluneoverlays/DragLockChargeModel.h>

namespace mireluneoverlays {

namespace {

template <class T>
bool assignChanged(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

void DragLockChargeModel::set_progress(double value) {
    if (assignChanged(progress_, value)) Q_EMIT progressChanged();
}

void DragLockChargeModel::set_isFull(bool value) {
    if (assignChanged(isFull_, value)) Q_EMIT isFullChanged();
}

void DragLockChargeModel::set_flashWhiteOpacity(double value, platform::ui::Animation animation) {
    if (!assignChanged(flashWhiteOpacity_, value)) return;
    animation_ = animation;
    Q_EMIT flashWhiteOpacityChanged();
}

void DragLockChargeModel::set_displayScale(double value, platform::ui::Animation animation) {
    if (!assignChanged(displayScale_, value)) return;
    animation_ = animation;
    Q_EMIT displayScaleChanged();
}

void DragLockChargeModel::set_isVisible(bool value) {
    if (assignChanged(isVisible_, value)) Q_EMIT isVisibleChanged();
}

}  // namespace mireluneoverlays
