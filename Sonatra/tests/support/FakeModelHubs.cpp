/*
 * Plays two model hubs that list and serve files held in memory. Each hub's handler decodes the
 * target, finds the repository, and answers with a JSON listing or with file bytes, which honour
 * Range and any hold set for the path. The first hub can also redirect large files to a second
 * server that finds them by SHA-256. Listings may state another digest or size than the bytes
 * have, so a client's verification can be made to fail.
 */
#include <sonatra/testing/FakeModelHubs.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <set>

namespace sonatra::testing {
namespace {

struct Target {
    std::string path;  // percent-decoded
    QUrlQuery query;
};

Target targetOf(const RecordedRequest& request) {
    // The request holds only a path and query, so a made-up scheme and host complete the URL for
    // QUrl.
    const QUrl url(QString::fromStdString("http://fake" + request.target));
    // Fully decoded, so "/a%20b" matches a file stored as "a b".
    return {url.path(QUrl::FullyDecoded).toStdString(), QUrlQuery(url)};
}

// A parameter that is absent gives an empty string, the same as one without a value.
std::string queryValue(const Target& target, const char* name) {
    return target.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
}

FakeHttpReply jsonReply(int status, const QJsonDocument& document) {
    return FakeHttpReply::json(status, document.toJson(QJsonDocument::Compact).toStdString());
}

// A hold works once: it is erased when used, so a repeated or resumed request gets its bytes in
// full. The count is taken from the start of this reply's body, so a request from byte 4 held
// after 3 sends bytes 4 to 6.
FakeHttpReply served(const RecordedRequest& request, const std::string& path, const base::Bytes& bytes, std::map<std::string, std::size_t>& held) {
    FakeHttpReply reply = FakeHttpReply::ranged(request, bytes);
    if (const auto found = held.find(path); found != held.end()) {
        reply.heldAfter = found->second;
        held.erase(found);
    }
    return reply;
}

// The storage host tags each object with its digest and sends it whole when a resumed request
// names another tag in If-Range.
FakeHttpReply storedObject(const RecordedRequest& request, const HubRepositoryFile& file, std::map<std::string, std::size_t>& held) {
    const std::string tag = "\"" + sha256Hex(file.bytes) + "\"";
    RecordedRequest effective = request;
    // Without the Range header ranged() answers 200 with the whole object. The header is removed
    // from a copy, as the recorded request must stay as it came.
    if (const auto ifRange = request.header("If-Range"); ifRange && *ifRange != tag)
        std::erase_if(effective.headers, [](const HTTPHeader& header) { return QString::fromStdString(header.name).compare("Range", Qt::CaseInsensitive) == 0; });
    FakeHttpReply reply = served(effective, file.path, file.bytes, held);
    reply.headers.push_back({"ETag", tag});
    return reply;
}

std::optional<std::string> strippedSuffix(std::string_view text, std::string_view prefix, std::string_view suffix) {
    // The length test stops prefix and suffix from sharing characters: "abc" starts with "ab" and
    // ends with "bc" but is refused. "/api/models/org/name/tree/main" gives "org/name".
    if (!text.starts_with(prefix) || !text.ends_with(suffix) || text.size() < prefix.size() + suffix.size()) return std::nullopt;
    return std::string(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()));
}

}  // namespace

// Gives 64 lowercase hex digits, the form used in listings, tags and storage paths alike.
std::string sha256Hex(const base::Bytes& bytes) {
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().toStdString();
}

// pageSize counts listing entries and has to be above zero, since the next cursor is the current
// one plus this number.
FakeHuggingFaceHub::FakeHuggingFaceHub(std::string_view host, std::size_t pageSize) : pageSize_(pageSize), server_(host) {
    server_.setHandler([this](const RecordedRequest& request) { return answer(request); });
}

void FakeHuggingFaceHub::addRepository(const std::string& id, std::vector<HubRepositoryFile> files) { repositories_[id] = std::move(files); }

// Holds are keyed by path alone, so files with the same path in two repositories share one.
void FakeHuggingFaceHub::holdFile(const std::string& path, std::size_t after) { held_[path] = after; }

// Until this is called, large files are served directly by the hub. The second server listens on
// the same host under its own port.
void FakeHuggingFaceHub::useStorageHost() {
    storage_ = std::make_unique<FakeHttpServer>(server_.url("").host());
    storage_->setHandler([this](const RecordedRequest& request) {
        const std::string digest = targetOf(request).path.substr(1);
        // The first large file with matching bytes wins. When two files have equal content, the
        // path of the first one decides whether a hold applies.
        for (const auto& [id, files] : repositories_)
            for (const HubRepositoryFile& file : files)
                if (file.lfs && sha256Hex(file.bytes) == digest) return storedObject(request, file, held_);
        return FakeHttpReply::text(404, "NoSuchKey");
    });
}

FakeHttpReply FakeHuggingFaceHub::answer(const RecordedRequest& request) {
    if (request.method != "GET") return FakeHttpReply::text(405, "Method Not Allowed");
    const Target target = targetOf(request);
    // An unknown repository is answered with 401, whereas a missing file in a known one gets 404
    // at the end.
    const FakeHttpReply missing = FakeHttpReply::json(401, R"({"error":"Repository not found"})");
    if (const auto repository = strippedSuffix(target.path, "/api/models/", "/tree/main")) {
        if (!repositories_.count(*repository)) return missing;
        if (queryValue(target, "recursive") != "true") return FakeHttpReply::json(400, R"({"error":"recursive listing expected"})");
        return listing(*repository, request);
    }
    const auto marker = target.path.find("/resolve/main/");
    // A marker at 0 leaves no repository name, and marker - 1 below would wrap around.
    if (marker == std::string::npos || marker == 0) return FakeHttpReply::text(404, "Not Found");
    // In "/org/name/resolve/main/a/b.bin" the marker is at 9, so the name is the 8 characters
    // "org/name" and the file is "a/b.bin".
    const auto found = repositories_.find(target.path.substr(1, marker - 1));
    if (found == repositories_.end()) return missing;
    const std::string path = target.path.substr(marker + std::string_view("/resolve/main/").size());
    for (const HubRepositoryFile& file : found->second) {
        if (file.path != path) continue;
        if (file.lfs && storage_) {
            // The hop names the object's digest and size, as the hub's does for a large file.
            FakeHttpReply hop = FakeHttpReply::redirect(302, storage_->url("/" + sha256Hex(file.bytes)).absoluteString());
            // The header may carry a listed digest that differs, but the redirect itself uses the
            // real one, so the download works and only a comparison fails.
            hop.headers.push_back({"X-Linked-Etag", "\"" + file.listedDigest.value_or(sha256Hex(file.bytes)) + "\""});
            hop.headers.push_back({"X-Linked-Size", std::to_string(file.bytes.size())});
            return hop;
        }
        return served(request, file.path, file.bytes, held_);
    }
    return FakeHttpReply::json(404, R"({"error":"Entry not found"})");
}

FakeHttpReply FakeHuggingFaceHub::listing(const std::string& repository, const RecordedRequest& request) {
    QJsonArray entries;
    std::set<std::string> folders;
    for (const HubRepositoryFile& file : repositories_[repository]) {
        // Each slash ends one folder: "a/b/c.bin" gives "a" and "a/b". The set lists a folder once
        // however many files it has, and folders count towards the page size like files.
        for (auto slash = file.path.find('/'); slash != std::string::npos; slash = file.path.find('/', slash + 1)) {
            const std::string folder = file.path.substr(0, slash);
            if (folders.insert(folder).second)
                entries.append(QJsonObject{{"type", "directory"}, {"oid", "0000"}, {"size", 0}, {"path", QString::fromStdString(folder)}});
        }
        const std::string digest = sha256Hex(file.bytes);
        QJsonObject entry{{"type", "file"},
                          {"oid", QString::fromStdString(digest.substr(0, 40))},
                          {"size", static_cast<qint64>(file.bytes.size())},
                          {"path", QString::fromStdString(file.path)}};
        // Only large files carry the full digest; the plain oid above is cut to 40 characters.
        if (file.lfs)
            entry["lfs"] = QJsonObject{{"oid", QString::fromStdString(file.listedDigest.value_or(digest))},
                                       {"size", static_cast<qint64>(file.bytes.size())},
                                       {"pointerSize", 134}};
        entries.append(entry);
    }
    // The leading zero lets a missing cursor parse as 0 and leaves a given one unchanged, as "012"
    // is read as decimal 12.
    const auto cursor = static_cast<qsizetype>(std::stoul("0" + queryValue(targetOf(request), "cursor")));
    QJsonArray page;
    for (qsizetype i = cursor; i < std::min(entries.size(), cursor + static_cast<qsizetype>(pageSize_)); ++i) page.append(entries[i]);
    FakeHttpReply reply = jsonReply(200, QJsonDocument(page));
    // With 5 entries and pages of 2 the cursors are 0, 2 and 4; the last page has one entry and no
    // link. The link repeats recursive=true because answer refuses a listing without it.
    if (cursor + static_cast<qsizetype>(pageSize_) < entries.size()) {
        const std::string next = "/api/models/" + repository + "/tree/main?recursive=true&cursor=" + std::to_string(cursor + pageSize_);
        reply.headers.push_back({"Link", "<" + server_.url(next).absoluteString() + ">; rel=\"next\""});
    }
    return reply;
}

FakeModelScopeHub::FakeModelScopeHub(std::string_view host) : server_(host) {
    server_.setHandler([this](const RecordedRequest& request) { return answer(request); });
}

void FakeModelScopeHub::addRepository(const std::string& id, std::vector<ModelScopeRepositoryFile> files) { repositories_[id] = std::move(files); }

void FakeModelScopeHub::holdFile(const std::string& path, std::size_t after) { held_[path] = after; }

// Built from the server's record, so repeated and failed fetches are included, in order of
// arrival. Listing requests end in "/repo/files" and are left out.
std::vector<std::string> FakeModelScopeHub::requestedFiles() const {
    std::vector<std::string> files;
    for (const RecordedRequest& request : server_.requests()) {
        const Target target = targetOf(request);
        if (target.path.ends_with("/repo")) files.push_back(queryValue(target, "FilePath"));
    }
    return files;
}

FakeHttpReply FakeModelScopeHub::answer(const RecordedRequest& request) {
    if (request.method != "GET") return FakeHttpReply::text(405, "Method Not Allowed");
    const Target target = targetOf(request);
    const FakeHttpReply missing = FakeHttpReply::json(404, R"({"Code":10010205001,"Message":"not found","Success":false})");
    // Tested before the repository is looked up, so a wrong revision gives 400 even for an unknown
    // one.
    if (queryValue(target, "Revision") != "master") return FakeHttpReply::json(400, R"({"Code":400,"Success":false})");
    const auto listed = strippedSuffix(target.path, "/api/v1/models/", "/repo/files");
    const auto fetched = strippedSuffix(target.path, "/api/v1/models/", "/repo");
    // A path can match at most one of the two suffixes. If neither fits, an empty name is looked
    // up.
    const auto found = repositories_.find(listed.value_or(fetched.value_or("")));
    if (found == repositories_.end()) return missing;
    if (listed) {
        QJsonArray files;
        for (const ModelScopeRepositoryFile& file : found->second) {
            const bool blob = file.type == "blob";
            // For a path without a slash rfind gives npos, and adding 1 wraps to 0, so the name is
            // the whole path. Entries other than blobs have an empty digest unless one is listed.
            files.append(QJsonObject{
                {"Name", QString::fromStdString(file.path.substr(file.path.rfind('/') + 1))},
                {"Path", QString::fromStdString(file.path)},
                {"Revision", "5f1c8a"},
                {"Size", static_cast<qint64>(file.listedSize.value_or(static_cast<std::int64_t>(file.bytes.size())))},
                {"Type", QString::fromStdString(file.type)},
                {"Sha256", QString::fromStdString(file.listedDigest.value_or(blob ? sha256Hex(file.bytes) : ""))},
            });
        }
        return jsonReply(200, QJsonDocument(QJsonObject{{"Code", 200}, {"Success", true}, {"Data", QJsonObject{{"Files", files}}}}));
    }
    const std::string path = queryValue(target, "FilePath");
    // A file marked missing still appears in the listing but cannot be fetched, and neither can an
    // entry that is not a blob; both get the same reply as an unknown path.
    for (const ModelScopeRepositoryFile& file : found->second)
        if (file.path == path && file.type == "blob" && !file.missing) return served(request, file.path, file.bytes, held_);
    return missing;
}

}  // namespace sonatra::testing
