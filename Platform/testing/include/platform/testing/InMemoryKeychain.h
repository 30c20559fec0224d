#pragma once

#include <platform/Keychain.h>

#include <map>
#include <mutex>
#include <utility>

namespace platform::testing {

// A keychain in memory whose operations can be made to fail with a chosen status, and whose
// items can hold any bytes.
class InMemoryKeychain final : public Keychain {
public:
    enum class Operation { read, write, remove };

    std::optional<base::Bytes> read(std::string_view service, std::string_view account) const override;
    void write(std::string_view service, std::string_view account, const base::Bytes& secret) const override;
    void remove(std::string_view service, std::string_view account) const override;

    // Every later `operation` fails with `status`; none makes it succeed again.
    void setFailure(Operation operation, std::optional<std::int32_t> status);
    void setRawItem(std::string_view service, std::string_view account, base::Bytes bytes);
    std::size_t itemCount() const;

private:
    using Key = std::pair<std::string, std::string>;
    void failIfScripted(Operation operation) const;

    mutable std::mutex mutex_;
    mutable std::map<Key, base::Bytes> items_;
    std::map<Operation, std::int32_t> failures_;
};

}  // namespace platform::testing
