#pragma once

#include <platform/Displays.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

// A display list that changes only when a test says so. Displays get the ids 1, 2, … in order
// and the names "Display 1", "Display 2", …, unless the test scripts monitors itself.
class FixedDisplays final : public Displays {
public:
    explicit FixedDisplays(std::vector<Rect> frames, std::vector<Rect> visibleFrames = {}) { setFrames(std::move(frames), std::move(visibleFrames)); }

    std::vector<Rect> frames() override;
    std::vector<Rect> visibleFrames() override;
    std::vector<Monitor> monitors() override { return monitors_; }
    void addChangeObserver(std::function<void()> observer) override { observers_.push_back(std::move(observer)); }

    // Replaces the list; nothing is announced.
    void setFrames(std::vector<Rect> frames, std::vector<Rect> visibleFrames = {});
    void setMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
    // Runs the change observers, as the system does after a change.
    void announceChange();

private:
    std::vector<Monitor> monitors_;
    std::vector<std::function<void()>> observers_;
};

}  // namespace platform::testing
