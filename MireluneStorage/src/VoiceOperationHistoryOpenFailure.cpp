/*
 * Puts the given reason into the localized sentence saying that the history cannot be opened.
 */
#include <mirelunestorage/VoiceOperationHistoryOpenFailure.h>

#include <base/Localizer.h>

namespace mirelunestorage {

std::string voiceOperationHistoryOpenFailureText(const std::string& reason) {
    return base::formatLocalized(base::Localizer::string("MireluneStorage", "History.CannotBeOpenedFormat"), {reason});
}

}  // namespace mirelunestorage
