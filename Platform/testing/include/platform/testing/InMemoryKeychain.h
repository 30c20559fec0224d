#pragma once

#include <platform/Keychain.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace platform::testing {

// A keychain in memory whose operations can be made to fail with a chosen status, whose items can
// hold any bytes, and whose reads or writes can be held pending, as a Secret Service's are while
// it waits for the person to answer its prompt.
class InMemoryKeychain final : public Keychain {
public:
    enum class Operation { read, write, remove };

    std::optional<base::Bytes> read(std::string_view service, std::string_view account) const override;
    void write(std::string_view service, std::string_view account, const base::Bytes& secret) const override;
    void remove(std::string_view service, std::string_view account) const override;

    // Every later `operation` fails with `status`; none makes it succeed again.
    void setFailure(Operation operation, std::optional<std::int32_t> status);
    // Every later `operation` fails with `failure` (a dismissed prompt, a locked keyring).
    void setFailure(Operation operation, const KeychainError& failure);
    // From now on each `operation` waits, on the thread that made it, until release(); a failure
    // scripted meanwhile is what the waiting ones end with.
    void hold(Operation operation);
    void release(Operation operation);
    // The `operation`s waiting now.
    std::size_t heldCount(Operation operation) const;
    void setRawItem(std::string_view service, std::string_view account, base::Bytes bytes);
    std::size_t itemCount() const;

private:
    using Key = std::pair<std::string, std::string>;
    void failIfScripted(Operation operation) const;
    void waitWhileHeld(std::unique_lock<std::mutex>& lock, Operation operation) const;

    mutable std::mutex mutex_;
    mutable std::map<Key, base::Bytes> items_;
    std::map<Operation, KeychainError> failures_;
    std::set<Operation> holding_;
    mutable std::map<Operation, std::size_t> held_;
    mutable std::condition_variable released_;
};

}  // namespace platform::testing
