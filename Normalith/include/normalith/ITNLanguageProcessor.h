#pragma once

#include <string>
#include <string_view>

namespace normalith {

// The rules of one language. Implementations are immutable after construction, so one
// instance serves any number of threads at once.
class ITNLanguageProcessor {
public:
    virtual ~ITNLanguageProcessor() = default;
    // The written form of a text of this language; pure, never fails.
    virtual std::string normalize(std::string_view text) const = 0;
};

}  // namespace normalith
