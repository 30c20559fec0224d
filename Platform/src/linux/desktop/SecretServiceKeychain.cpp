#include <platform/Keychain.h>

#include "core/InstalledBackend.h"

// The D-Bus path calls make the default keyring with its prompt's answer in view.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

namespace platform {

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

// The Secret Service's own refusal to touch a locked keyring (libsecret tried to unlock it and
// was refused) is the person's doing, and is told as such.
[[noreturn]] void failStoring(GError* error) {
    if (g_error_matches(error, SECRET_ERROR, SECRET_ERROR_IS_LOCKED)) {
        g_error_free(error);
        throw KeychainError::locked();
    }
    fail(error);
}

// Makes the default keyring when there is none yet, which asks the person to choose its
// password. Storing would make it too, but would carry on past a dismissed prompt and fail on
// the keyring that was never made, with the text of that call; made here, the dismissal is seen.
void ensureDefaultCollection() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error) fail(error);
    gchar* path = secret_service_read_alias_dbus_path_sync(service, SECRET_COLLECTION_DEFAULT, nullptr, &error);
    if (!error && !path) {
        GHashTable* properties = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, reinterpret_cast<GDestroyNotify>(g_variant_unref));
        g_hash_table_insert(properties, const_cast<gchar*>("org.freedesktop.Secret.Collection.Label"), g_variant_ref_sink(g_variant_new_string("Default keyring")));
        path = secret_service_create_collection_dbus_path_sync(service, properties, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_CREATE_NONE,
                                                               nullptr, &error);
        g_hash_table_unref(properties);
    }
    g_object_unref(service);
    if (error) fail(error);
    // A dismissed prompt answers no keyring, or the root path in its place.
    const bool made = path && g_strcmp0(path, "/") != 0;
    g_free(path);
    if (!made) throw KeychainError::dismissed();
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
            if (isStored(s, a)) throw KeychainError::locked();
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
        ensureDefaultCollection();
        SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(secret.data()), static_cast<gssize>(secret.size()), "text/plain");
        GError* error = nullptr;
        // An item with equal attributes is replaced, not duplicated.
        secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, a.c_str(), value, nullptr, &error, "service", s.c_str(),
                                          "account", a.c_str(), nullptr);
        secret_value_unref(value);
        if (error) failStoring(error);
    }

    void remove(std::string_view service, std::string_view account) const override {
        const std::string s(service), a(account);
        GError* error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "service", s.c_str(), "account", a.c_str(), nullptr);
        if (error) fail(error);
    }

private:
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
