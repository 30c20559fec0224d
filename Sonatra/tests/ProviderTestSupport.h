#pragma once

// Provider entries pointed at the fake language-model service.
#include <sonatra/AIProviderRequestBuilder.h>
#include <sonatra/InMemorySonatraCredentialStore.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <keelbase/SonatraDefaults.h>

#include <stdexcept>
#include <string>

namespace sonatra::testing {

inline keelbase::AIProviderDescriptor builtInProvider(std::string_view id) {
    for (auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors())
        if (descriptor.id == id) return descriptor;
    throw std::logic_error("no built-in provider " + std::string(id));
}

inline keelbase::AIProviderConfiguration configurationAt(const FakeLanguageModelProvider& fake, std::string id = "cfg") {
    keelbase::AIProviderConfiguration configuration;
    configuration.id = std::move(id);
    configuration.baseURL = fake.baseURL();
    return configuration;
}

inline base::Bytes bytes(std::string_view text) { return base::Bytes(text.begin(), text.end()); }

}  // namespace sonatra::testing
