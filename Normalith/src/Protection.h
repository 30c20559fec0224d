#pragma once

// Stretches of text hidden behind placeholders of private-use characters, which no rule's
// pattern matches, and put back at the end.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace normalith {

class Protection {
public:
    // Placeholders are `open`, a decimal counter and `close`.
    Protection(std::string_view open, std::string_view close) : open_(open), close_(close) {}

    // A new placeholder standing for `text`.
    std::string hide(std::string text);
    // Every placeholder in `text` replaced by what it stands for, in the order they were made.
    std::string restore(std::string text) const;

private:
    std::string open_;
    std::string close_;
    std::vector<std::pair<std::string, std::string>> record_;  // placeholder, hidden text
};

}  // namespace normalith
