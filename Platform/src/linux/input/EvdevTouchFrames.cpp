#include "linux/input/EvdevTouchFrames.h"

#include <algorithm>

namespace platform::linux_backend {

float EvdevTouchFrames::normalised(int value, const input_absinfo& axis) {
    if (axis.maximum <= axis.minimum) return 0;
    // A device may report values outside its own range (or none yet): kept on the surface.
    value = std::clamp(value, axis.minimum, axis.maximum);
    return static_cast<float>(value - axis.minimum) / static_cast<float>(axis.maximum - axis.minimum);
}

std::optional<std::vector<MultitouchContact>> EvdevTouchFrames::feed(const input_event& event) {
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
        dropping_ = true;
        return std::nullopt;
    }
    if (dropping_) {
        if (event.type == EV_SYN && event.code == SYN_REPORT) return droppedFrame();
        return std::nullopt;
    }
    if (event.type == EV_SYN && event.code == SYN_REPORT) return frame();
    if (event.type != EV_ABS) return std::nullopt;
    if (event.code == ABS_MT_SLOT) {
        slot_ = event.value;
        return std::nullopt;
    }
    Slot& slot = slots_[slot_];
    switch (event.code) {
    case ABS_MT_TRACKING_ID:
        if (slot.trackingId != -1) lifted_.push_back(slot.trackingId);
        slot.trackingId = event.value;
        slot.isNew = event.value != -1;
        break;
    case ABS_MT_POSITION_X:
        slot.x = event.value;
        break;
    case ABS_MT_POSITION_Y:
        slot.y = event.value;
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::vector<MultitouchContact> EvdevTouchFrames::frame() {
    std::vector<MultitouchContact> contacts;
    for (int trackingId : lifted_) contacts.push_back({5, trackingId});
    lifted_.clear();
    for (auto& [number, slot] : slots_) {
        if (slot.trackingId == -1) continue;
        contacts.push_back({slot.isNew ? 3 : 4, slot.trackingId, normalised(slot.x, x_), 1 - normalised(slot.y, y_)});
        slot.isNew = false;
    }
    return contacts;
}

}  // namespace platform::linux_backend

namespace platform::linux_backend {

// What happened while events were lost is unknown: every finger ends, and a finger still down
// comes back only when it lands again, so none can stay stuck on the surface.
std::vector<MultitouchContact> EvdevTouchFrames::droppedFrame() {
    dropping_ = false;
    std::vector<MultitouchContact> contacts;
    for (int trackingId : lifted_) contacts.push_back({5, trackingId});
    lifted_.clear();
    for (auto& [number, slot] : slots_)
        if (slot.trackingId != -1) contacts.push_back({5, slot.trackingId});
    slots_.clear();
    return contacts;
}

}  // namespace platform::linux_backend
