#pragma once

#include <sonatra/runtime/SonatraCredentialStore.h>

#include <map>
#include <memory>
#include <string>

namespace sonatra {

// Secrets in memory. Copies share one map behind one lock; it never fails.
class InMemorySonatraCredentialStore final : public SonatraCredentialStore {
public:
    explicit InMemorySonatraCredentialStore(std::map<std::string, std::string> initialValues = {});

    std::optional<std::string> readCredential(std::string_view reference) const override;
    void writeCredential(std::string_view secret, std::string_view reference) const override;
    void deleteCredential(std::string_view reference) const override;

private:
    struct Box;
    std::shared_ptr<Box> box_;
};

}  // namespace sonatra
