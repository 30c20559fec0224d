#include <sonatra/runtime/InMemorySonatraCredentialStore.h>

#include <mutex>

namespace sonatra {

struct InMemorySonatraCredentialStore::Box {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};

InMemorySonatraCredentialStore::InMemorySonatraCredentialStore(std::map<std::string, std::string> initialValues)
    : box_(std::make_shared<Box>()) {
    box_->values.insert(initialValues.begin(), initialValues.end());
}

std::optional<std::string> InMemorySonatraCredentialStore::readCredential(std::string_view reference) const {
    std::lock_guard lock(box_->mutex);
    auto found = box_->values.find(reference);
    if (found == box_->values.end()) return std::nullopt;
    return found->second;
}

void InMemorySonatraCredentialStore::writeCredential(std::string_view secret, std::string_view reference) const {
    std::lock_guard lock(box_->mutex);
    box_->values.insert_or_assign(std::string(reference), std::string(secret));
}

void InMemorySonatraCredentialStore::deleteCredential(std::string_view reference) const {
    std::lock_guard lock(box_->mutex);
    if (auto found = box_->values.find(reference); found != box_->values.end()) box_->values.erase(found);
}

}  // namespace sonatra
