#include <platform/testing/InMemoryKeychain.h>

namespace platform::testing {

void InMemoryKeychain::failIfScripted(Operation operation) const {
    if (auto found = failures_.find(operation); found != failures_.end()) throw found->second;
}

void InMemoryKeychain::waitWhileHeld(std::unique_lock<std::mutex>& lock, Operation operation) const {
    ++held_[operation];
    released_.wait(lock, [&] { return !holding_.contains(operation); });
    --held_[operation];
}

std::optional<base::Bytes> InMemoryKeychain::read(std::string_view service, std::string_view account) const {
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock, Operation::read);
    failIfScripted(Operation::read);
    auto found = items_.find({std::string(service), std::string(account)});
    if (found == items_.end()) return std::nullopt;
    return found->second;
}

void InMemoryKeychain::write(std::string_view service, std::string_view account, const base::Bytes& secret) const {
    std::unique_lock lock(mutex_);
    waitWhileHeld(lock, Operation::write);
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
        failures_.insert_or_assign(operation, KeychainError(*status, "Scripted keychain failure."));
    else
        failures_.erase(operation);
}

void InMemoryKeychain::setFailure(Operation operation, const KeychainError& failure) {
    std::lock_guard lock(mutex_);
    failures_.insert_or_assign(operation, failure);
}

void InMemoryKeychain::hold(Operation operation) {
    std::lock_guard lock(mutex_);
    holding_.insert(operation);
}

void InMemoryKeychain::release(Operation operation) {
    {
        std::lock_guard lock(mutex_);
        holding_.erase(operation);
    }
    released_.notify_all();
}

std::size_t InMemoryKeychain::heldCount(Operation operation) const {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(operation);
    return found == held_.end() ? 0 : found->second;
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
