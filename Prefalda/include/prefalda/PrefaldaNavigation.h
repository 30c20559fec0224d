#pragma once

#include <string>

namespace prefalda {

// The settings window's sidebar entries of this library's pages.
namespace PrefaldaNavigation {

const std::string& generalTitle();
inline constexpr const char* generalIcon = "gearshape";
const std::string& aboutTitle();
inline constexpr const char* aboutIcon = "info.circle";

}  // namespace PrefaldaNavigation

}  // namespace prefalda
