#include <platform/FreedesktopWorkspace.h>

#include <gio/gio.h>

#include <memory>
#include <system_error>

namespace platform {

namespace {

constexpr const char* backgroundSchema = "org.gnome.desktop.background";
constexpr const char* interfaceSchema = "org.gnome.desktop.interface";

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Settings = std::unique_ptr<GSettings, GObjectRelease>;

struct SchemaRelease {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
using Schema = std::unique_ptr<GSettingsSchema, SchemaRelease>;

std::string owned(gchar* text) {
    std::string value = text ? text : "";
    g_free(text);
    return value;
}

// Settings of an installed schema only: GIO aborts the process on one it does not know.
Settings settingsOf(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    const Schema schema(g_settings_schema_source_lookup(source, id, TRUE));
    if (!schema) return nullptr;
    return Settings(g_settings_new_full(schema.get(), nullptr, nullptr));
}

bool hasKey(GSettings* settings, const char* key) {
    GSettingsSchema* raw = nullptr;
    g_object_get(settings, "settings-schema", &raw, nullptr);
    const Schema schema(raw);
    return schema && g_settings_schema_has_key(schema.get(), key);
}

bool prefersDark() {
    const Settings interface = settingsOf(interfaceSchema);
    return interface && hasKey(interface.get(), "color-scheme") &&
           owned(g_settings_get_string(interface.get(), "color-scheme")) == "prefer-dark";
}

// The local file a file:// address names; none for any other address or a remote host.
std::optional<std::filesystem::path> localFile(const std::string& uri) {
    if (uri.rfind("file://", 0) != 0) return std::nullopt;
    gchar* host = nullptr;
    gchar* name = g_filename_from_uri(uri.c_str(), &host, nullptr);
    const std::string hostName = owned(host);
    if (!name) return std::nullopt;
    std::filesystem::path path = owned(name);
    if (!hostName.empty() && hostName != "localhost") return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> FreedesktopWorkspace::desktopImagePath(const Rect&) const {
    const Settings background = settingsOf(backgroundSchema);
    if (!background) return std::nullopt;
    std::string uri;
    if (prefersDark() && hasKey(background.get(), "picture-uri-dark"))
        uri = owned(g_settings_get_string(background.get(), "picture-uri-dark"));
    if (uri.empty() && hasKey(background.get(), "picture-uri")) uri = owned(g_settings_get_string(background.get(), "picture-uri"));
    return localFile(uri);
}

}  // namespace platform
