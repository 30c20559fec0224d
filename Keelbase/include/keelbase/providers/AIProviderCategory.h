#pragma once

#include <base/RawValues.h>

#include <string>

namespace keelbase {

// Where a language-model provider runs; the raw texts are the words shown as section titles.
enum class AIProviderCategory { local, modelServices, openAICompatible };

std::string id(AIProviderCategory category);
// The localized title, looked up once per process.
std::string displayName(AIProviderCategory category);

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::AIProviderCategory> {
    using enum keelbase::AIProviderCategory;
    static constexpr base::RawCase<keelbase::AIProviderCategory> cases[] = {
        {local, "Local"}, {modelServices, "Model Services"}, {openAICompatible, "OpenAI Compatible"}};
};
