/*
 * Builds a fixed description with one suggested route and three constraints; its texts are looked
 * up on each call, so only the route's identifier is literal.
 */
#include <sondrift/SondriftService.h>

#include "SondriftText.h"

namespace sondrift {

SondriftSnapshot SondriftService::makeSnapshot() const {
    return {
        localized("Sondrift.ServiceSummary"),
        {{"orvantix-microphone", localized("Sondrift.SuggestedRouteName"), localized("Sondrift.SuggestedRouteDetail"), true}},
        {localized("Sondrift.ConstraintDriverInstall"), localized("Sondrift.ConstraintSharedMemory"),
         localized("Sondrift.ConstraintNoExternalDriver")},
    };
}

}  // namespace sondrift
