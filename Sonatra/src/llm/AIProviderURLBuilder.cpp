#include <sonatra/llm/AIProviderURLBuilder.h>

#include <base/Regex.h>
#include <base/Text.h>

#include <QUrl>

namespace sonatra::AIProviderURLBuilder {
namespace {

std::string trimmingTrailingSlashes(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::optional<base::URL> normalizedBaseURL(std::string_view baseURL) {
    const std::string trimmed = base::trimmed(baseURL);
    if (trimmed.empty()) return std::nullopt;
    return base::URL::parse(trimmingTrailingSlashes(trimmed));
}

std::optional<base::URL> endpoint(std::string_view baseURL, std::optional<std::string_view> path) {
    auto base = normalizedBaseURL(baseURL);
    if (!base) return std::nullopt;
    const std::string trimmedPath = base::trimmed(path.value_or(""));
    if (trimmedPath.empty()) return std::nullopt;
    return appendingPath(*base, trimmedPath);
}

base::URL chatNormalizedBaseURL(const base::URL& baseURL) {
    static const base::Regex chatSuffix("/chat(?:/completions)?/?$|/messages/?$", {.caseInsensitive = true});
    QUrl url(QString::fromStdString(baseURL.absoluteString()), QUrl::StrictMode);
    if (!url.isValid()) return baseURL;
    std::string path = trimmingTrailingSlashes(url.path(QUrl::FullyEncoded).toStdString());
    if (auto match = chatSuffix.firstMatch(path)) path.erase(match->begin, match->end - match->begin);
    url.setPath(QString::fromStdString(path), QUrl::TolerantMode);
    return base::URL::parse(url.toString(QUrl::FullyEncoded).toStdString()).value_or(baseURL);
}

base::URL chatEndpoint(const base::URL& baseURL, std::string_view path) {
    const base::URL base = chatNormalizedBaseURL(baseURL);
    const std::string trimmedPath = base::trimmed(path);
    if (trimmedPath.empty()) return base;
    return appendingPath(base, trimmedPath);
}

base::URL appendingPath(base::URL url, std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) url = url.appendingPathComponent(path.substr(start, slash - start));
        start = slash + 1;
    }
    return url;
}

}  // namespace sonatra::AIProviderURLBuilder
