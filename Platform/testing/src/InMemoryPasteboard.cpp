#include <platform/testing/InMemoryPasteboard.h>

namespace platform::testing {

void InMemoryPasteboard::clearContents() {
    contents_.reset();
    ++clearCount_;
}

bool InMemoryPasteboard::setString(const std::string& text) {
    if (refuses_) return false;
    contents_ = text;
    return true;
}

}  // namespace platform::testing
