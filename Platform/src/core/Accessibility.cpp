#include <platform/Accessibility.h>

namespace platform {

std::optional<AccessibilityElement> Accessibility::applicationElement(std::int32_t) { return std::nullopt; }

std::optional<AccessibilityElement> Accessibility::systemWideElement() { return std::nullopt; }

std::optional<FocusedAccessible> Accessibility::focusedAccessible() { return std::nullopt; }

void Accessibility::setMessagingTimeout(const AccessibilityElement&, double) {}

AccessibilityValue Accessibility::attributeValue(const AccessibilityElement&, const std::string&) { return {}; }

bool Accessibility::setAttributeValue(const AccessibilityElement&, const std::string&, const std::string&) { return false; }

}  // namespace platform
