#pragma once

// Provider entries pointed at the fake language-model service.
#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/testing/Testing.h>

#include <stdexcept>
#include <string>

namespace sonatra::testing {

inline keelbase::AIProviderDescriptor builtInProvider(std::string_view id) {
    for (auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors())
        if (descriptor.id == id) return descriptor;
    throw std::logic_error("no built-in provider " + std::string(id));
}

// A provider entry that carries nothing but its id.
inline keelbase::AIProviderDescriptor providerWithID(std::string id) {
    keelbase::AIProviderDescriptor descriptor;
    descriptor.id = std::move(id);
    return descriptor;
}

inline keelbase::AIProviderConfiguration configurationAt(const FakeLanguageModelProvider& fake, std::string id = "cfg") {
    keelbase::AIProviderConfiguration configuration;
    configuration.id = std::move(id);
    configuration.baseURL = fake.baseURL();
    return configuration;
}

using platform::testing::bytes;

}  // namespace sonatra::testing
