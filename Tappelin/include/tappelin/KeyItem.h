#pragma once

#include <cstdint>
#include <string>

namespace tappelin {

// One on-screen key: its label, macOS virtual key code and width in key units (a letter is 1).
// The id is the label, "-" and the code ("esc-53"), made here and never passed in.
struct KeyItem {
    KeyItem(std::string label, std::uint16_t keyCode, double width)
        : id(label + "-" + std::to_string(keyCode)), label(std::move(label)), keyCode(keyCode), width(width) {}

    std::string id;
    std::string label;
    std::uint16_t keyCode;
    double width;

    friend bool operator==(const KeyItem&, const KeyItem&) = default;
};

}  // namespace tappelin
