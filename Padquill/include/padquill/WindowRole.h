#pragma once

namespace padquill {

// The program's other top-level windows carry a role in this dynamic property, set by whoever
// makes them; a window with a role is never taken for the settings window.
inline constexpr const char* windowRoleProperty = "mireluneWindowRole";

namespace WindowRole {
inline constexpr const char* setupAssistant = "setupAssistant";
inline constexpr const char* pipelineDebugger = "pipelineDebugger";
inline constexpr const char* acknowledgements = "acknowledgements";
inline constexpr const char* analyticsConsent = "analyticsConsent";
}  // namespace WindowRole

}  // namespace padquill
