#include <sonatra/models/HuggingFaceDownloadEndpoints.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <base/RawValues.h>

#include <QUrl>
#include <QtGlobal>

#include <mutex>

namespace sonatra::HuggingFaceDownloadEndpoints {
namespace {

using Key = mirelunestorage::SonatraSettingsPersistence::Key;

std::mutex overrideMutex;
std::optional<BaseURLs> overridden;

base::URL configured(ModelDownloadSource source) {
    static const BaseURLs configuredURLs{
        *base::URL::parse(keelbase::baseURL(ModelDownloadSource::huggingFace)),
        *base::URL::parse(keelbase::baseURL(ModelDownloadSource::huggingFaceMirror)),
        *base::URL::parse(keelbase::baseURL(ModelDownloadSource::modelScope)),
    };
    std::lock_guard lock(overrideMutex);
    const BaseURLs& urls = overridden ? *overridden : configuredURLs;
    switch (source) {
    case ModelDownloadSource::huggingFace: return urls.defaultHub;
    case ModelDownloadSource::huggingFaceMirror: return urls.mirror;
    case ModelDownloadSource::modelScope: return urls.modelScope;
    }
    return urls.defaultHub;
}

bool allowedInQuery(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

std::string queryEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        if (allowedInQuery(c)) {
            result += c;
        } else {
            const auto u = static_cast<unsigned char>(c);
            result += '%';
            result += hex[u >> 4];
            result += hex[u & 0xF];
        }
    }
    return result;
}

}  // namespace

base::URL defaultHubBaseURL() { return configured(ModelDownloadSource::huggingFace); }
base::URL mirrorHubBaseURL() { return configured(ModelDownloadSource::huggingFaceMirror); }
base::URL modelScopeBaseURL() { return configured(ModelDownloadSource::modelScope); }
base::URL hubBaseURL(ModelDownloadSource source) { return configured(source); }

ModelDownloadSource resolvedDownloadSource(const platform::UserDefaults& defaults) {
    const std::string sourceKey(Key::modelDownloadSource);
    if (defaults.contains(sourceKey))
        if (const auto stored = defaults.string(sourceKey))
            if (const auto source = base::fromRawValue<ModelDownloadSource>(*stored)) return *source;
    const std::string mirrorKey(Key::useHfMirror);
    const bool mirror = defaults.contains(mirrorKey) && defaults.boolValue(mirrorKey).value_or(false);
    return mirror ? ModelDownloadSource::huggingFaceMirror : ModelDownloadSource::huggingFace;
}

bool useMirrorEnabled(const platform::UserDefaults& defaults) {
    return resolvedDownloadSource(defaults) == ModelDownloadSource::huggingFaceMirror;
}

bool isModelScope(const platform::UserDefaults& defaults) { return resolvedDownloadSource(defaults) == ModelDownloadSource::modelScope; }

base::URL resolvedHubBaseURL(const platform::UserDefaults& defaults) { return hubBaseURL(resolvedDownloadSource(defaults)); }

std::string resolvedHubEndpoint(const platform::UserDefaults& defaults) { return resolvedHubBaseURL(defaults).absoluteString(); }

std::vector<ModelDownloadSource> downloadSources(const platform::UserDefaults& defaults) {
    const ModelDownloadSource source = resolvedDownloadSource(defaults);
    if (source == ModelDownloadSource::modelScope)
        return {ModelDownloadSource::modelScope, ModelDownloadSource::huggingFaceMirror, ModelDownloadSource::huggingFace};
    return {source};
}

std::optional<base::URL> rewriting(const std::optional<base::URL>& url, ModelDownloadSource source) {
    if (!url || source != ModelDownloadSource::huggingFaceMirror) return url;
    const std::string hubHost = defaultHubBaseURL().host();
    if (url->host().empty() || url->host().find(hubHost) == std::string::npos) return url;
    QUrl components(QString::fromStdString(url->absoluteString()), QUrl::StrictMode);
    if (!components.isValid()) return url;
    components.setHost(QString::fromStdString(mirrorHubBaseURL().host()));
    if (!components.isValid()) return url;
    return base::URL::parse(components.toString(QUrl::FullyEncoded).toStdString()).value_or(*url);
}

std::optional<base::URL> rewriting(const std::optional<base::URL>& url, const platform::UserDefaults& defaults) {
    return rewriting(url, resolvedDownloadSource(defaults));
}

std::optional<base::URL> modelScopeFileURL(std::string_view repoId, std::string_view filePath, std::string_view revision) {
    return base::URL::parse(modelScopeBaseURL().absoluteString() + "/api/v1/models/" + std::string(repoId) +
                            "/repo?Revision=" + queryEncoded(revision) + "&FilePath=" + queryEncoded(filePath));
}

std::optional<base::URL> modelScopeModelPageURL(std::string_view repoId) {
    return base::URL::parse(modelScopeBaseURL().absoluteString() + "/models/" + std::string(repoId));
}

void applyEndpointEnvironment(const platform::UserDefaults& defaults) {
    if (resolvedDownloadSource(defaults) == ModelDownloadSource::huggingFace)
        qunsetenv("HF_ENDPOINT");
    else
        qputenv("HF_ENDPOINT", QByteArray::fromStdString(mirrorHubBaseURL().absoluteString()));
}

void overrideBaseURLs(std::optional<BaseURLs> urls) {
    std::lock_guard lock(overrideMutex);
    overridden = std::move(urls);
}

}  // namespace sonatra::HuggingFaceDownloadEndpoints
