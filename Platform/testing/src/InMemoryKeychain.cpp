#include <platform/testing/InMemoryKeychain.h>

namespace platform::testing {

void InMemoryKeychain::failIfScripted(Operation operation) const {
    if (auto found = failures_.find(operation); found != failures_.end())
        throw KeychainError(found->second, "Scripted keychain failure.");
}

std::optional<base::Bytes> InMemoryKeychain::read(std::string_view service, std::string_view account) const {
    std::lock_guard lock(mutex_);
    failIfScripted(Operation::read);
    auto found = items_.find({std::string(service), std::string(account)});
    if (found == items_.end()) return std::nullopt;
    return found->second;
}

void InMemoryKeychain::write(std::string_view service, std::string_view account, const base::Bytes& secret) const {
    std::unique_lock lock(mutex_);
    ++heldWrites_;
    released_.wait(lock, [this] { return !holdingWrites_; });
    --heldWrites_;
    failIfScripted(Operation::write);
    items_[{std::string(service), std::string(account)}] = secret;
}

void InMemoryKeychain::remove(std::string_view service, std::string_view account) const {
    std::lock_guard lock(mutex_);
    failIfScripted(Operation::remove);
    items_.erase({std::string(service), std::string(account)});
}

void InMemoryKeychain::setFailure(Operation operation, std::optional<std::int32_t> status) {
    std::lock_guard lock(mutex_);
    if (status)
        failures_[operation] = *status;
    else
        failures_.erase(operation);
}

void InMemoryKeychain::holdWrites() {
    std::lock_guard lock(mutex_);
    holdingWrites_ = true;
}

void InMemoryKeychain::releaseWrites() {
    {
        std::lock_guard lock(mutex_);
        holdingWrites_ = false;
    }
    released_.notify_all();
}

std::size_t InMemoryKeychain::heldWriteCount() const {
    std::lock_guard lock(mutex_);
    return heldWrites_;
}

void InMemoryKeychain::setRawItem(std::string_view service, std::string_view account, base::Bytes bytes) {
    std::lock_guard lock(mutex_);
    items_[{std::string(service), std::string(account)}] = std::move(bytes);
}

std::size_t InMemoryKeychain::itemCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace platform::testing
