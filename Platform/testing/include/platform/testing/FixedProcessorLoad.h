#pragma once

#include <platform/ProcessorLoad.h>

namespace platform::testing {

class FixedProcessorLoad final : public ProcessorLoad {
public:
    explicit FixedProcessorLoad(ProcessorLoadReading reading) : reading_(reading) {}
    ProcessorLoadReading now() const override { return reading_; }

private:
    ProcessorLoadReading reading_;
};

// Installs a fixed reading for the scope and puts the kernel's back after it.
class ScopedProcessorLoad {
public:
    explicit ScopedProcessorLoad(ProcessorLoadReading reading) { ProcessorLoad::setCurrent(std::make_shared<FixedProcessorLoad>(reading)); }
    ~ScopedProcessorLoad() { ProcessorLoad::setCurrent(nullptr); }
    ScopedProcessorLoad(const ScopedProcessorLoad&) = delete;
    ScopedProcessorLoad& operator=(const ScopedProcessorLoad&) = delete;
};

}  // namespace platform::testing
