#pragma once

#include <base/RawValues.h>

#include <string>

namespace keelbase {

// What kind of service a language-model provider is.
enum class AIProviderKind { local, modelService, openAICompatible };

std::string id(AIProviderKind kind);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::AIProviderKind> {
    using enum keelbase::AIProviderKind;
    static constexpr base::RawCase<keelbase::AIProviderKind> cases[] = {
        {local, "local"}, {modelService, "modelService"}, {openAICompatible, "openAICompatible"}};
};
