#pragma once

#include <optional>
#include <string>
#include <utility>

namespace sonatrasettings {

// What the settings model knows of one stored credential. The keychain answers off the main
// thread, and may first ask the person to unlock it: until it has, the credential is `reading`;
// when it could not, `unreadable`, with the keychain's text. Only a `known` credential may be
// shown as absent or have a field's text replace or remove it.
struct StoredCredentialState {
    enum class Kind { known, reading, unreadable };
    Kind kind = Kind::known;
    std::string failure;  // unreadable: why

    static StoredCredentialState reading() { return {Kind::reading, {}}; }
    static StoredCredentialState unreadable(std::string failure) { return {Kind::unreadable, std::move(failure)}; }
    bool isKnown() const { return kind == Kind::known; }
    friend bool operator==(const StoredCredentialState&, const StoredCredentialState&) = default;
};

// What a field or a status line says in place of a credential that is not known; none once it is.
std::optional<std::string> unavailableText(const StoredCredentialState& state);

}  // namespace sonatrasettings
