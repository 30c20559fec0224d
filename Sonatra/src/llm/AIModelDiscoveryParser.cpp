#include <sonatra/llm/AIModelDiscoveryParser.h>

#include <sonatra/runtime/SonatraProviderError.h>

#include "ProviderJson.h"

#include <base/Text.h>

#include <algorithm>

namespace sonatra::AIModelDiscoveryParser {
namespace {

using detail::member;

std::vector<std::string> objectCandidates(const base::Json& objects) {
    std::vector<std::string> candidates;
    for (const auto& object : objects) {
        if (auto id = detail::stringMember(object, "id"))
            candidates.push_back(std::move(*id));
        else if (auto name = detail::stringMember(object, "name"))
            candidates.push_back(std::move(*name));
    }
    return candidates;
}

std::vector<std::string> candidates(const base::Json& reply) {
    for (const char* key : {"data", "models"})
        if (const auto* list = member(reply, key); list && detail::isArrayOfObjects(*list)) return objectCandidates(*list);
    if (detail::isArrayOfStrings(reply)) return reply.get<std::vector<std::string>>();
    if (detail::isArrayOfObjects(reply)) return objectCandidates(reply);
    throw SonatraProviderError::invalidResponse();
}

}  // namespace

std::vector<keelbase::AIModelReference> parse(const base::Bytes& data, std::string_view providerID, bool supportsStructuredOutput) {
    std::vector<std::string> ids = candidates(detail::parseReply(data));
    std::erase_if(ids, [](const std::string& id) { return base::isBlank(id); });
    std::ranges::sort(ids);
    std::vector<keelbase::AIModelReference> models;
    for (auto& id : ids) models.push_back({id, id, std::string(providerID), supportsStructuredOutput, std::nullopt});
    return models;
}

}  // namespace sonatra::AIModelDiscoveryParser
