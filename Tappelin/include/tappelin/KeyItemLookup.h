#pragma once

#include <tappelin/KeyItem.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tappelin {

using KeyboardRow = std::vector<KeyItem>;

// The six rows of the keyboard, top to bottom, each 14.5 units wide; built once, never changed.
const std::vector<KeyboardRow>& keyboardLayout();

// The key of a code; 126 and 125 give the arrow halves "▲" and "▼", not the combined key.
std::optional<KeyItem> keyItem(std::uint16_t keyCode);

// What the key types under that shift and option state, or its label when it types nothing.
std::string displayLabel(const KeyItem& key, bool isShiftActive, bool isOptionActive);

}  // namespace tappelin
