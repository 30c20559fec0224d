#pragma once

#include <platform/Pasteboard.h>

#include <optional>

namespace platform::testing {

// A clipboard in memory that can be made to refuse text, as a clipboard another program holds
// on to does.
class InMemoryPasteboard final : public Pasteboard {
public:
    void clearContents() override;
    bool setString(const std::string& text) override;

    // Every later setString() leaves the contents as they are and answers false.
    void setRefusesText(bool refuses) { refuses_ = refuses; }

    // What the clipboard holds; none when it was cleared or never written.
    const std::optional<std::string>& contents() const { return contents_; }
    int clearCount() const { return clearCount_; }

private:
    std::optional<std::string> contents_;
    bool refuses_ = false;
    int clearCount_ = 0;
};

}  // namespace platform::testing
