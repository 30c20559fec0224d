#include <platform/Keychain.h>

#include "core/InstalledBackend.h"

#include <libsecret/secret.h>

namespace platform {

KeychainError::KeychainError(std::int32_t status, const std::string& message) : base::Error("Keychain", status, message) {}

namespace {

// Items carry the attributes "service" and "account" and no schema name, so items that other
// Secret Service clients (secret-tool) made with the same attributes are the same items.
const SecretSchema* schema() {
    static const SecretSchema value = {
        "com.mirelune.Keychain",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    };
    return &value;
}

[[noreturn]] void fail(GError* error) {
    KeychainError failure(error->code, error->message);
    g_error_free(error);
    throw failure;
}

// The default collection is unlocked with the login session and stays on this machine, which
// is the protection these secrets need. Without a Secret Service every call fails; there is no
// fallback store.
class SecretServiceKeychain final : public Keychain {
public:
    std::optional<base::Bytes> read(std::string_view service, std::string_view account) const override {
        const std::string s(service), a(account);
        GError* error = nullptr;
        SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, &error, "service", s.c_str(), "account", a.c_str(), nullptr);
        if (error) fail(error);
        if (!value) {
            // A keyring left locked (its unlock prompt dismissed) answers as if nothing were
            // stored; an item that is there and could not be read is no missing item.
            if (isStored(s, a)) throw KeychainError(lockedStatus, "The keyring is locked; it was not unlocked.");
            return std::nullopt;
        }
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        base::Bytes secret(bytes, bytes + length);
        secret_value_unref(value);
        return secret;
    }

    void write(std::string_view service, std::string_view account, const base::Bytes& secret) const override {
        const std::string s(service), a(account);
        SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(secret.data()), static_cast<gssize>(secret.size()), "text/plain");
        GError* error = nullptr;
        // An item with equal attributes is replaced, not duplicated.
        secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, a.c_str(), value, nullptr, &error, "service", s.c_str(),
                                          "account", a.c_str(), nullptr);
        secret_value_unref(value);
        if (error) fail(error);
    }

    void remove(std::string_view service, std::string_view account) const override {
        const std::string s(service), a(account);
        GError* error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "service", s.c_str(), "account", a.c_str(), nullptr);
        if (error) fail(error);
    }

private:
    static constexpr std::int32_t lockedStatus = 1;

    // Whether an item exists, locked or not; asks for no unlocking.
    static bool isStored(const std::string& service, const std::string& account) {
        GError* error = nullptr;
        GList* items = secret_password_search_sync(schema(), SECRET_SEARCH_NONE, nullptr, &error, "service", service.c_str(), "account",
                                                   account.c_str(), nullptr);
        if (error) fail(error);
        const bool found = items != nullptr;
        g_list_free_full(items, g_object_unref);
        return found;
    }
};

}  // namespace

const Keychain& Keychain::current() { return detail::installedBackend<Keychain>().current([] { return std::make_shared<SecretServiceKeychain>(); }); }

void Keychain::setCurrent(std::shared_ptr<const Keychain> keychain) { detail::installedBackend<Keychain>().install(std::move(keychain)); }

}  // namespace platform
