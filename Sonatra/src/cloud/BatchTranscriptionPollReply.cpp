#include <sonatra/cloud/BatchTranscriptionPollReply.h>

#include <base/JsonCoding.h>
#include <base/Utf8.h>

namespace sonatra {

BatchTranscriptionPollReply BatchTranscriptionPollReply::parse(const base::Bytes& body) {
    const auto reply = base::parseJsonDocument(base::utf8Text(body).value_or(""));
    if (!reply.is_object()) return {};
    const auto status = reply.find("status");
    if (status == reply.end() || !status->is_string()) return {};
    if (*status == "completed") return {Status::completed, std::nullopt};
    if (*status != "error") return {};
    const auto error = reply.find("error");
    if (error == reply.end() || !error->is_string()) return {Status::failed, std::nullopt};
    return {Status::failed, error->get<std::string>()};
}

}  // namespace sonatra
