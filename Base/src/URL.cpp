/*
 * Keeps a URL as text and parses that text again with QUrl for each question, so the accessors
 * share no parsed state. Outside text enters through parse, which JSON decoding also uses; fileURL
 * and appendingPathComponent build their text from a QUrl and do not pass through that check.
 */
#include <base/JsonCoding.h>
#include <base/URL.h>

#include <QUrl>

namespace base {
namespace {

QUrl toQUrl(const std::string& text) { return QUrl(QString::fromStdString(text), QUrl::StrictMode); }

bool isNetworkScheme(const QString& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss";
}

}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
    std::string owned(text);
    QUrl url = toQUrl(owned);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    if (isNetworkScheme(url.scheme().toLower()) && url.host().isEmpty()) return std::nullopt;
    return URL(std::move(owned));
}

URL URL::fileURL(const std::filesystem::path& path) {
    return URL(QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded).toStdString());
}

std::string URL::scheme() const { return toQUrl(text_).scheme().toLower().toStdString(); }

std::string URL::host() const { return toQUrl(text_).host(QUrl::FullyDecoded).toStdString(); }

std::optional<int> URL::port() const {
    // QUrl gives -1 when the text names no port; the scheme's default is not filled in.
    int port = toQUrl(text_).port();
    if (port < 0) return std::nullopt;
    return port;
}

std::string URL::path() const { return toQUrl(text_).path(QUrl::FullyDecoded).toStdString(); }

std::optional<std::string> URL::query() const {
    QUrl url = toQUrl(text_);
    if (!url.hasQuery()) return std::nullopt;
    return url.query(QUrl::FullyEncoded).toStdString();
}

bool URL::isFileURL() const { return toQUrl(text_).isLocalFile(); }

URL URL::appendingPathComponent(std::string_view component) const {
    QUrl url = toQUrl(text_);
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith('/')) path += '/';
    // The component is encoded whole, so a "/" inside it becomes "%2F" instead of starting a new
    // path level.
    path += QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(component.data(), static_cast<qsizetype>(component.size()))));
    url.setPath(path, QUrl::TolerantMode);
    return URL(url.toString(QUrl::FullyEncoded).toStdString());
}

void to_json(Json& json, const URL& url) { json = url.absoluteString(); }

void from_json(const Json& json, URL& url) {
    auto text = decode<std::string>(json);
    auto parsed = URL::parse(text);
    if (!parsed) throw DecodingError::dataCorrupted("Invalid URL string.");
    url = *parsed;
}

}  // namespace base
