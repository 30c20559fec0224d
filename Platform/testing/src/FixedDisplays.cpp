#include <platform/testing/FixedDisplays.h>

namespace platform::testing {

std::vector<Rect> FixedDisplays::frames() {
    std::vector<Rect> frames;
    for (const Monitor& monitor : monitors_) frames.push_back(monitor.frame);
    return frames;
}

std::vector<Rect> FixedDisplays::visibleFrames() {
    std::vector<Rect> frames;
    for (const Monitor& monitor : monitors_) frames.push_back(monitor.visibleFrame);
    return frames;
}

void FixedDisplays::setFrames(std::vector<Rect> frames, std::vector<Rect> visibleFrames) {
    if (visibleFrames.size() != frames.size()) visibleFrames = frames;
    monitors_.clear();
    for (std::size_t index = 0; index < frames.size(); ++index)
        monitors_.push_back({index + 1, "Display " + std::to_string(index + 1), frames[index], visibleFrames[index]});
}

void FixedDisplays::announceChange() {
    const auto observers = observers_;
    for (const auto& observer : observers) observer();
}

}  // namespace platform::testing
