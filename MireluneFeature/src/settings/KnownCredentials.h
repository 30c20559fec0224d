#pragma once

#include <base/LivenessToken.h>
#include <platform/AsyncKeychain.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {
class SonatraCredentialStore;
}

namespace mirelunefeature {

// What the program knows of the stored credentials, by reference, so that the settings pages ask
// without waiting on the keychain. A reference asked for the first time is read on the keychain's
// thread, the references asked in one turn of the event loop in one piece of work, and `changed`
// runs once the answers land. Saves and removals made through the program say what they left
// stored. A failed read is kept as that, never as absent; it is read again only by a request
// (readForRequest) or replaced by a save, so a dismissed prompt does not come back by itself.
// Main thread; work still running when this object has gone changes nothing.
class KnownCredentials final {
public:
    struct Entry {
        enum class Kind { reading, absent, present, unreadable };
        Kind kind = Kind::reading;
        std::string value;    // present: as stored
        std::string failure;  // unreadable: the keychain's text

        static Entry present(std::string value) { return {Kind::present, std::move(value), {}}; }
        static Entry unreadable(std::string failure) { return {Kind::unreadable, {}, std::move(failure)}; }
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    KnownCredentials(std::shared_ptr<const sonatra::SonatraCredentialStore> store, const platform::AsyncKeychain& keychain,
                     std::function<void()> changed);
    KnownCredentials(const KnownCredentials&) = delete;
    KnownCredentials& operator=(const KnownCredentials&) = delete;

    // What is known of `reference`; reading (and its read started) when nothing is yet.
    Entry entry(const std::string& reference) const;
    // Reads again every reference whose read failed; each is reading until it lands.
    void readFailedAgain();
    // What a save (a value) or a removal (none) through the program left stored.
    void remember(const std::string& reference, std::optional<std::string> value);
    // Reads the references afresh on the keychain's thread for a request about to use them, and
    // answers a store holding what was found. A keychain failure is thrown.
    QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> readForRequest(std::vector<std::string> references);

private:
    // Marks `reference` reading and has it read once the current turn has asked for all it shows.
    void askFor(const std::string& reference) const;
    QCoro::Task<void> readPending() const;
    void land(const std::vector<std::string>& references, const std::vector<Entry>& entries) const;

    std::shared_ptr<const sonatra::SonatraCredentialStore> store_;
    const platform::AsyncKeychain& keychain_;
    std::function<void()> changed_;
    // Asking is a const member of the pages' model; what it starts is the cache's own business.
    mutable std::map<std::string, Entry> entries_;
    mutable std::vector<std::string> pending_;
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature
