/*
 * Caches what the stored credentials hold and fills the cache through keychain work, so a caller
 * gets an answer at once. A reference not yet known goes into pending_, one posted call takes the
 * whole list, and readEach runs over it inside the keychain's run; land then writes the answers
 * into entries_ and calls changed_. readForRequest shares readEach and land but ignores cached
 * answers and throws the first failure. Code that resumes after a wait touches the object only
 * while its liveness watch holds.
 */
#include "settings/KnownCredentials.h"

#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/SonatraCredentialStore.h>

#include <platform/Scheduler.h>

#include <exception>
#include <utility>

namespace mirelunefeature {

namespace {

using KnownEntry = KnownCredentials::Entry;

struct CredentialReads {
    std::vector<KnownEntry> entries;
    std::exception_ptr failure;
};

// The references in order; after the first failure the rest are not asked, so one dismissed
// prompt is not followed by another for each of them.
CredentialReads readEach(const sonatra::SonatraCredentialStore& store, const std::vector<std::string>& references) {
    // Entries stay index for index with the references, which land and readForRequest rely on.
    // With three references and a throw at the second, the result is the first answer followed by
    // two unreadable entries with the same text.
    CredentialReads read;
    std::string failure;
    for (const std::string& reference : references) {
        if (!read.failure) {
            try {
                const std::optional<std::string> value = store.readCredential(reference);
                read.entries.push_back(value ? KnownEntry::present(*value) : KnownEntry{KnownEntry::Kind::absent});
                continue;
            } catch (const std::exception& error) {
                read.failure = std::current_exception();
                failure = error.what();
            }
        }
        read.entries.push_back(KnownEntry::unreadable(failure));
    }
    return read;
}

}  // namespace

KnownCredentials::KnownCredentials(std::shared_ptr<const sonatra::SonatraCredentialStore> store, const platform::AsyncKeychain& keychain,
                                   std::function<void()> changed)
    : store_(std::move(store)), keychain_(keychain), changed_(std::move(changed)) {}

KnownEntry KnownCredentials::entry(const std::string& reference) const {
    if (const auto found = entries_.find(reference); found != entries_.end()) return found->second;
    askFor(reference);
    return KnownEntry{};
}

void KnownCredentials::askFor(const std::string& reference) const {
    // Marked before the read is posted, so a second question for the same reference finds an entry
    // and does not queue it twice.
    entries_[reference] = KnownEntry{};
    pending_.push_back(reference);
    // Only the first reference of a batch posts the read; three asked in a row make one call that
    // takes all three.
    if (pending_.size() > 1) return;
    const base::LivenessWatch alive = liveness_.watch();
    platform::postToMainThread([this, alive] {
        if (alive) readPending();
    });
}

void KnownCredentials::readFailedAgain() {
    std::vector<std::string> failed;
    for (const auto& [reference, known] : entries_)
        if (known.kind == KnownEntry::Kind::unreadable) failed.push_back(reference);
    if (failed.empty()) return;
    for (const std::string& reference : failed) askFor(reference);
    changed_();
}

QCoro::Task<void> KnownCredentials::readPending() const {
    // Emptying the list lets the next askFor post again, so references asked during the wait form
    // a new batch.
    std::vector<std::string> references = std::exchange(pending_, {});
    const base::LivenessWatch alive = liveness_.watch();
    auto reading = keychain_.run<CredentialReads>([store = store_, references] { return readEach(*store, references); });
    std::vector<KnownEntry> read;
    try {
        read = (co_await std::move(reading)).entries;
    } catch (const std::exception& error) {
        // Reached when the keychain work itself throws, since readEach turns failed reads into
        // entries. One entry per reference keeps land's indexing in range.
        read.assign(references.size(), KnownEntry::unreadable(error.what()));
    }
    if (alive) land(references, read);
}

void KnownCredentials::land(const std::vector<std::string>& references, const std::vector<KnownEntry>& entries) const {
    for (std::size_t index = 0; index < references.size(); ++index) entries_[references[index]] = entries[index];
    changed_();
}

void KnownCredentials::remember(const std::string& reference, std::optional<std::string> value) {
    entries_[reference] = value ? KnownEntry::present(std::move(*value)) : KnownEntry{KnownEntry::Kind::absent};
    changed_();
}

QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> KnownCredentials::readForRequest(std::vector<std::string> references) {
    const base::LivenessWatch alive = liveness_.watch();
    auto reading = keychain_.run<CredentialReads>([store = store_, references] { return readEach(*store, references); });
    const CredentialReads read = co_await std::move(reading);
    if (alive) land(references, read.entries);
    // Thrown after landing, so the cache already holds the failure when the request stops.
    if (read.failure) std::rethrow_exception(read.failure);
    std::map<std::string, std::string> found;
    for (std::size_t index = 0; index < references.size(); ++index)
        if (read.entries[index].kind == KnownEntry::Kind::present) found[references[index]] = read.entries[index].value;
    co_return std::make_shared<sonatra::InMemorySonatraCredentialStore>(std::move(found));
}

}  // namespace mirelunefeature
