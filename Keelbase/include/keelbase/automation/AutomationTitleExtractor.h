#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace keelbase {

// Reads the task title from the first non-empty line of a model's answer ("Title: ...").
namespace AutomationTitleExtractor {

inline constexpr std::size_t maxLength = 60;

std::optional<std::string> title(const std::optional<std::string>& text);

}  // namespace AutomationTitleExtractor

}  // namespace keelbase
