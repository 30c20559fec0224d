/*
 * Gives a provider kind's raw value as its string identifier.
 */
#include <keelbase/providers/AIProviderKind.h>

namespace keelbase {

std::string id(AIProviderKind kind) { return std::string(base::rawValue(kind)); }

}  // namespace keelbase
