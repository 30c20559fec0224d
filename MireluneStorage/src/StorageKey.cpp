/*
 * Removes a key's stored value or tells whether one exists, in both cases first registering the
 * key's plain default, if it has one, at most once per name in a process.
 */
#include <mirelunestorage/StorageKey.h>

#include <mutex>
#include <unordered_set>

namespace mirelunestorage {

void StorageKeyRow::reset(platform::UserDefaults& defaults) const {
    registerDefaultOnce();
    defaults.remove(std::string(name_));
}

bool StorageKeyRow::isStored(const platform::UserDefaults& defaults) const {
    registerDefaultOnce();
    return defaults.contains(std::string(name_));
}

void StorageKeyRow::registerDefaultOnce() const {
    static std::mutex mutex;
    // Holds views, not copies, so each name must outlive the set.
    static std::unordered_set<std::string_view> registered;
    std::lock_guard lock(mutex);
    if (!registered.insert(name_).second) return;
    if (auto value = plainDefault()) platform::UserDefaults::registerDefault(std::string(name_), *value);
}

}  // namespace mirelunestorage
