#include "HuggingFaceHubClient.h"

#include "RepositoryFiles.h"

#include <sonatra/transport/TransportError.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include <base/Error.h>

#include <QNetworkReply>
#include <QUrl>

#include <algorithm>
#include <set>

namespace sonatra {
namespace {

constexpr int maximumHubRedirects = 10;
constexpr std::size_t maximumNameLength = 96;

struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;
    friend bool operator==(const Origin&, const Origin&) = default;
};

Origin originOf(const base::URL& url) {
    const std::string scheme = url.scheme();
    const int defaultPort = scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
    return {scheme, QString::fromStdString(url.host()).toLower().toStdString(), url.port().value_or(defaultPort)};
}

std::optional<base::URL> resolved(const base::URL& current, std::string_view reference) {
    const QUrl base(QString::fromStdString(current.absoluteString()));
    const QUrl target = base.resolved(QUrl(QString::fromUtf8(reference.data(), static_cast<qsizetype>(reference.size()))));
    return base::URL::parse(target.toString(QUrl::FullyEncoded).toStdString());
}

bool isNamePart(std::string_view part) {
    if (part.empty() || part.size() > maximumNameLength) return false;
    const auto allowed = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; };
    if (!std::all_of(part.begin(), part.end(), allowed)) return false;
    if (part.find("--") != std::string_view::npos || part.find("..") != std::string_view::npos) return false;
    const auto atEnd = [](char c) { return c == '-' || c == '.'; };
    return !atEnd(part.front()) && !atEnd(part.back());
}

// Where a redirect or a next page may lead: the web, and never from https down to http (the
// rule of Qt's own redirect policy); a file: address would read a local file into the model.
bool isAllowedHop(const base::URL& from, const base::URL& to) {
    const std::string scheme = to.scheme();
    if (scheme == "https") return true;
    return scheme == "http" && from.scheme() == "http";
}

// The target of `rel="next"` in a Link header: `<url>; rel="next", <url>; rel="last"`.
std::optional<base::URL> nextPage(const URLResponse& response, const base::URL& current) {
    const auto link = response.value("Link");
    if (!link) return std::nullopt;
    const std::string_view text(*link);
    for (std::size_t open = text.find('<'); open != std::string_view::npos;) {
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos) break;
        const std::size_t following = text.find('<', close);
        std::string parameters(text.substr(close + 1, following == std::string_view::npos ? std::string_view::npos : following - close - 1));
        parameters.erase(std::remove_if(parameters.begin(), parameters.end(), [](char c) { return c == ' ' || c == '"'; }), parameters.end());
        if (parameters.find(";rel=next") != std::string::npos) return resolved(current, text.substr(open + 1, close - open - 1));
        open = following;
    }
    return std::nullopt;
}

// One request and the redirects that follow it.
class RequestChain {
public:
    RequestChain(base::URL url, const std::optional<std::string>& token) : origin_(originOf(url)) {
        request_.url = std::move(url);
        request_.followsRedirects = false;
        if (token && origin_ == originOf(HuggingFaceDownloadEndpoints::defaultHubBaseURL())) request_.setValue("Bearer " + *token, "Authorization");
    }

    const URLRequest& request() const { return request_; }

    // Prepares the next hop when `response` redirects.
    bool redirected(const URLResponse& response) {
        const int status = response.statusCode.value_or(200);
        if (status < 300 || status > 399) return false;
        const auto location = response.value("Location");
        const auto next = location ? resolved(request_.url, *location) : std::nullopt;
        if (!next || !isAllowedHop(request_.url, *next)) throw SonatraModelDownloadError::httpStatus(status);
        if (++redirects_ > maximumHubRedirects)
            throw TransportError(TransportError::Kind::failed, QNetworkReply::TooManyRedirectsError, "Too many redirects.");
        if (originOf(*next) != origin_)
            std::erase_if(request_.headers, [](const HTTPHeader& h) { return QString::fromStdString(h.name).toLower() == "authorization"; });
        request_.url = *next;
        return true;
    }

private:
    Origin origin_;
    URLRequest request_;
    int redirects_ = 0;
};

}  // namespace

HuggingFaceHubClient::HuggingFaceHubClient(base::URL baseURL, std::optional<std::string> token)
    : baseURL_(std::move(baseURL)), token_(std::move(token)) {}

bool HuggingFaceHubClient::isValidRepositoryID(std::string_view repositoryID) {
    const std::size_t slash = repositoryID.find('/');
    if (slash == std::string_view::npos) return false;
    return isNamePart(repositoryID.substr(0, slash)) && isNamePart(repositoryID.substr(slash + 1));
}

std::string HuggingFaceHubClient::address(std::string_view path) const {
    std::string base = baseURL_.absoluteString();
    while (base.ends_with('/')) base.pop_back();
    return base + std::string(path);
}

QCoro::Task<std::vector<HuggingFaceHubTreeEntry>> HuggingFaceHubClient::listFiles(std::string repositoryID, base::CancellationToken cancel) {
    std::optional<base::URL> page = base::URL::parse(address("/api/models/" + repositoryID + "/tree/main?recursive=true"));
    if (!page) throw SonatraModelDownloadError::invalidRepositoryID(repositoryID);
    URLSessionSonatraHTTPClient client;
    std::set<std::string> visited;
    std::vector<HuggingFaceHubTreeEntry> entries;
    while (page) {
        if (!visited.insert(page->absoluteString()).second)
            throw base::DecodingError::dataCorrupted("The listing's pages lead back to an earlier page.");
        RequestChain chain(*page, token_);
        auto exchange = client.data(chain.request(), cancel);
        HTTPResult result = co_await std::move(exchange);
        while (chain.redirected(result.response)) {
            auto redirecting = client.data(chain.request(), cancel);
            result = co_await std::move(redirecting);
        }
        if (result.response.statusCode.value_or(0) != 200) throw SonatraModelDownloadError::httpStatus(result.response.statusCode.value_or(0));
        const std::string_view body(reinterpret_cast<const char*>(result.body.data()), result.body.size());
        std::vector<HuggingFaceHubTreeEntry> received = decodeHuggingFaceHubTree(body);
        entries.insert(entries.end(), std::make_move_iterator(received.begin()), std::make_move_iterator(received.end()));
        page = nextPage(result.response, chain.request().url);
        if (page && !isAllowedHop(chain.request().url, *page))
            throw base::DecodingError::dataCorrupted("The listing's next page is not on the web: " + page->absoluteString());
    }
    co_return entries;
}

QCoro::Task<void> HuggingFaceHubClient::downloadFile(std::string repositoryID, std::string path, std::filesystem::path file,
                                                     FileDownloadSession::ProgressHandler progress, base::CancellationToken cancel) {
    const auto url = base::URL::parse(address("/" + repositoryID + "/resolve/main/" + RepositoryFiles::percentEncodedPath(path)));
    if (!url) throw SonatraModelDownloadError::invalidRepositoryID(repositoryID);
    RequestChain chain(*url, token_);
    while (true) {
        FileDownloadSession session(file, 0, progress);
        auto starting = session.start(chain.request(), cancel);
        const URLResponse response = co_await std::move(starting);
        if (!chain.redirected(response)) co_return;
    }
}

}  // namespace sonatra
