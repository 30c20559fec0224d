#pragma once

#include <platform/ui/Animation.h>

namespace keyvarn::KeycapAnimationStyle {

// The spring a keycap of a captured chord pops in with.
inline const platform::ui::Animation popInSpring = platform::ui::Animation::spring(0.32, 0.5, 0);

}  // namespace keyvarn::KeycapAnimationStyle
