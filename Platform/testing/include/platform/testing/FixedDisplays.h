#pragma once

#include <platform/Displays.h>

namespace platform::testing {

// A fixed display list.
class FixedDisplays final : public Displays {
public:
    explicit FixedDisplays(std::vector<Rect> frames) : frames_(std::move(frames)) {}
    std::vector<Rect> frames() override { return frames_; }

private:
    std::vector<Rect> frames_;
};

}  // namespace platform::testing
