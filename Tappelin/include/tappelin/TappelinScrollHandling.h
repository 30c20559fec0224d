#pragma once

#include <functional>

namespace tappelin {

// Hands the vertical scroll of the pointing device to whoever resizes the keyboard.
class TappelinScrollHandling {
public:
    using ScrollHandler = std::function<void(double delta)>;

    virtual ~TappelinScrollHandling() = default;
    virtual const ScrollHandler& onScrollWheel() const = 0;
    virtual void setOnScrollWheel(ScrollHandler handler) = 0;
};

}  // namespace tappelin
