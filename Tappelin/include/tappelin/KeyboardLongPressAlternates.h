#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tappelin {

// The characters offered while a key is held, one user-perceived character each.
namespace KeyboardLongPressAlternates {

// In table order; none for a key without alternates.
std::optional<std::vector<std::string>> alternates(std::uint16_t keyCode);

}  // namespace KeyboardLongPressAlternates

}  // namespace tappelin
