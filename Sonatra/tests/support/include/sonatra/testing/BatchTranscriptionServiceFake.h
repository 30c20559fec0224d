#pragma once

#include <sonatra/testing/FakeHttpServer.h>

#include <keelbase/CloudTranscriptionProviderAPI.h>

#include <string>

namespace sonatra::testing {

// One batch speech-to-text service on a FakeHttpServer, checking what the service checks:
// method, path, the key in the service's own form, the content type and the multipart parts
// (or the bare WAV and the query). A wrong key gets 401; a malformed request 400; otherwise
// the service's documented reply carrying `transcript`. Single-call APIs only.
class BatchTranscriptionServiceFake {
public:
    BatchTranscriptionServiceFake(FakeHttpServer& server, keelbase::CloudTranscriptionProviderAPI api, std::string key,
                                  std::string transcript);

    // The path the service listens on, under the server's root.
    static std::string path(keelbase::CloudTranscriptionProviderAPI api);

private:
    FakeHttpReply answer(const RecordedRequest& request) const;

    keelbase::CloudTranscriptionProviderAPI api_;
    std::string key_;
    std::string transcript_;
};

}  // namespace sonatra::testing
