#include <platform/SyntheticInput.h>

namespace platform {

bool SyntheticInput::canMakeKeyEvent(const KeyEvent&) { return false; }

bool SyntheticInput::postKeyEvent(const KeyEvent&) { return false; }

}  // namespace platform
