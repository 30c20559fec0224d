#include "RealtimeProviderSupport.h"

#include <base/JsonCoding.h>
#include <base/Text.h>
#include <base/UUID.h>

#include <QUrl>
#include <QUrlQuery>

namespace sonatra::detail {

URLRequest realtimeRequest(base::URL url, std::string authorization) {
    URLRequest request{std::move(url)};
    request.timeoutInterval = platform::Duration(60);
    request.setValue(std::move(authorization), "Authorization");
    return request;
}

std::string pathEndingIn(std::string_view basePath, std::string_view last) {
    const auto begin = basePath.find_first_not_of('/');
    std::string path;
    if (begin != std::string_view::npos) path = "/" + std::string(basePath.substr(begin, basePath.find_last_not_of('/') - begin + 1));
    return path + "/" + std::string(last);
}

std::optional<base::URL> websocketURL(const base::URL& base, const std::string& path, const std::optional<QueryItems>& query) {
    QUrl url(QString::fromStdString(base.absoluteString()));
    if (!url.isValid()) return std::nullopt;
    url.setScheme("wss");
    url.setPath(QString::fromStdString(path));
    if (query) {
        QUrlQuery items;
        for (const auto& [name, value] : *query) items.addQueryItem(QString::fromStdString(name), QString::fromStdString(value));
        url.setQuery(items);
    }
    return base::URL::parse(url.toString(QUrl::FullyEncoded).toStdString());
}

std::string sortedJson(const base::Json& value) { return base::writeJson(value, {.sortedKeys = true}); }

std::string eventID() { return base::lowercased(base::UUID::random().uuidString()); }

}  // namespace sonatra::detail
