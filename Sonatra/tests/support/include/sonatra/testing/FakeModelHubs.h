#pragma once

#include <sonatra/testing/FakeHttpServer.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra::testing {

// SHA-256 of `bytes` in lower-case hex.
std::string sha256Hex(const base::Bytes& bytes);

struct HubRepositoryFile {
    std::string path;
    base::Bytes bytes;
    bool lfs = false;                         // listed with an "lfs" record, served from the storage host when there is one
    std::optional<std::string> listedDigest;  // the "lfs.oid" listed in place of the true one
};

// The model hub's HTTP API, as the hub publishes it, for repositories added here:
// - GET /api/models/<owner>/<name>/tree/main?recursive=true: a JSON array of {"type", "oid",
//   "size", "path"} entries (folders included, "lfs" {"oid", "size", "pointerSize"} on large
//   files), `pageSize` at a time, the next page named by `Link: <…&cursor=N>; rel="next"`;
// - GET /<owner>/<name>/resolve/main/<path>: the file, honouring "Range"; with a storage host,
//   a large file answers 302 to it (another origin), as the hub sends its storage to a CDN.
// Unknown repositories answer 401 {"error": "Repository not found"}, as the hub does; other
// methods 405, a tree listing without recursive=true 400.
class FakeHuggingFaceHub {
public:
    explicit FakeHuggingFaceHub(std::string_view host = "127.0.0.1", std::size_t pageSize = 2);

    void addRepository(const std::string& id, std::vector<HubRepositoryFile> files);
    void useStorageHost();
    // The next answer for `path` sends its first `after` bytes and waits for server().sendHeld().
    void holdFile(const std::string& path, std::size_t after);

    base::URL url() const { return server_.url(""); }
    FakeHttpServer& server() { return server_; }
    FakeHttpServer* storage() { return storage_.get(); }

private:
    FakeHttpReply answer(const RecordedRequest& request);
    FakeHttpReply listing(const std::string& repository, const RecordedRequest& request);

    std::size_t pageSize_;
    std::map<std::string, std::vector<HubRepositoryFile>> repositories_;
    std::map<std::string, std::size_t> held_;
    std::unique_ptr<FakeHttpServer> storage_;
    FakeHttpServer server_;
};

struct ModelScopeRepositoryFile {
    std::string path;
    base::Bytes bytes;
    std::string type = "blob";
    std::optional<std::int64_t> listedSize;   // the "Size" listed in place of the true one
    std::optional<std::string> listedDigest;  // the "Sha256" listed in place of the true one
    bool missing = false;                     // listed, but answered 404
};

// ModelScope's file API, as it publishes it:
// - GET /api/v1/models/<owner>/<name>/repo/files?Revision=master: {"Code": 200, "Success": true,
//   "Data": {"Files": [{"Name", "Path", "Revision", "Size", "Type", "Sha256"}]}};
// - GET /api/v1/models/<owner>/<name>/repo?Revision=master&FilePath=<path>: the file,
//   honouring "Range".
// Unknown repositories and files answer 404 {"Code": 10010205001, "Success": false}; other
// methods 405, a request without the revision 400.
class FakeModelScopeHub {
public:
    explicit FakeModelScopeHub(std::string_view host = "127.0.0.3");

    void addRepository(const std::string& id, std::vector<ModelScopeRepositoryFile> files);
    void holdFile(const std::string& path, std::size_t after);

    base::URL url() const { return server_.url(""); }
    FakeHttpServer& server() { return server_; }
    // The "FilePath" of every file request, in order.
    std::vector<std::string> requestedFiles() const;

private:
    FakeHttpReply answer(const RecordedRequest& request);

    std::map<std::string, std::vector<ModelScopeRepositoryFile>> repositories_;
    std::map<std::string, std::size_t> held_;
    FakeHttpServer server_;
};

}  // namespace sonatra::testing
