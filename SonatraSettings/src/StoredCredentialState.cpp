/*
 * Gives the text to show while a stored credential is still being read or could not be read, and
 * nothing once its state is known.
 */
#include <sonatrasettings/StoredCredentialState.h>

#include "SonatraSettingsStrings.h"

namespace sonatrasettings {

std::optional<std::string> unavailableText(const StoredCredentialState& state) {
    switch (state.kind) {
    case StoredCredentialState::Kind::reading: return localized("Shared.KeychainReadingStatus");
    case StoredCredentialState::Kind::unreadable: return localizedFormat("Shared.KeychainUnreadableFormat", {state.failure});
    case StoredCredentialState::Kind::known: break;
    }
    return std::nullopt;
}

}  // namespace sonatrasettings
