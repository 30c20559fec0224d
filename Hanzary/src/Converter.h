#pragma once

#include "ConverterStep.h"

#include <vector>

namespace hanzary {

// A mode's conversion chain: its steps run in order, each on the output of the one before.
// Immutable, so threads share it without locks.
class Converter {
public:
    explicit Converter(std::vector<ConverterStep> steps) : steps_(std::move(steps)) {}

    const std::vector<ConverterStep>& steps() const { return steps_; }

private:
    std::vector<ConverterStep> steps_;
};

}  // namespace hanzary
