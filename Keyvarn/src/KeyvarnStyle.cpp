/*
 * Supplies the default style from a function-local static, initialised once even under concurrent
 * calls.
 */
#include <keyvarn/KeyvarnStyle.h>

namespace keyvarn {

KeyvarnStyle KeyvarnStyle::defaultStyle() {
    static const KeyvarnStyle style{Color::cyan(), "Keyvarn.HotkeyCaptureInProgress"};
    return style;
}

}  // namespace keyvarn
