#pragma once

#include <platform/Displays.h>

namespace platform::testing {

// A fixed display list.
class FixedDisplays final : public Displays {
public:
    explicit FixedDisplays(std::vector<Rect> frames, std::vector<Rect> visibleFrames = {})
        : frames_(std::move(frames)), visibleFrames_(visibleFrames.empty() ? frames_ : std::move(visibleFrames)) {}
    std::vector<Rect> frames() override { return frames_; }
    std::vector<Rect> visibleFrames() override { return visibleFrames_; }

private:
    std::vector<Rect> frames_;
    std::vector<Rect> visibleFrames_;
};

}  // namespace platform::testing
