#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sonatra {

// One stream's text, kept bounded: its first and its last `keptBytes` bytes, and between them,
// once more came, a marker saying how many bytes were left out. Cuts fall between characters.
class BoundedOutputText {
public:
    static constexpr std::size_t keptBytes = 1024 * 1024;

    void append(std::string_view text);
    std::string text() const;

private:
    std::string head_, tail_;
    std::int64_t leftOut_ = 0;
};

}  // namespace sonatra
