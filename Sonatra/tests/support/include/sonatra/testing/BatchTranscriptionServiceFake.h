#pragma once

#include <sonatra/testing/FakeHttpServer.h>

#include <keelbase/catalogue/CloudTranscriptionProviderAPI.h>

#include <string>

namespace sonatra::testing {

// One batch speech-to-text service on a FakeHttpServer, checking what the service checks:
// method, path, the key in the service's own form, the content type and the multipart parts
// (or the bare WAV and the query). A wrong key gets 401; a malformed request 400; otherwise
// the service's documented reply carrying `transcript` (server-sent events for StepFun and GLM).
// For AssemblyAI and Soniox, the upload, job creation, polls and (Soniox) transcript fetch.
class BatchTranscriptionServiceFake {
public:
    BatchTranscriptionServiceFake(FakeHttpServer& server, keelbase::CloudTranscriptionProviderAPI api, std::string key,
                                  std::string transcript);

    // The path the service listens on, under the server's root (upload-and-poll services: their root).
    static std::string path(keelbase::CloudTranscriptionProviderAPI api);
    // Upload-and-poll services: polls answered "processing" before the job completes.
    void setPendingPolls(int polls) { pendingPolls_ = polls; }

private:
    FakeHttpReply answer(const RecordedRequest& request) const;
    FakeHttpReply answerJSON(const RecordedRequest& request) const;
    FakeHttpReply streamed() const;
    FakeHttpReply answerJob(const RecordedRequest& request) const;

    keelbase::CloudTranscriptionProviderAPI api_;
    std::string key_;
    std::string transcript_;
    int pendingPolls_ = 0;
    mutable int polls_ = 0;
};

}  // namespace sonatra::testing
