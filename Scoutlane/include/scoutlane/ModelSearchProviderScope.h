#pragma once

#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderConfiguration.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace scoutlane {

// One provider tab of the model search panel: a configuration that reported models.
struct ModelSearchProviderScope {
    std::string providerID;  // the configuration's `id`, which the models carry
    std::string displayName;
    long long modelCount = 0;  // distinct model ids

    const std::string& id() const { return providerID; }

    // The tabs of the configurations that reported models and are configured, in their order.
    static std::vector<ModelSearchProviderScope> scopes(const std::vector<keelbase::AIProviderConfiguration>& from);

    friend bool operator==(const ModelSearchProviderScope&, const ModelSearchProviderScope&) = default;
};

// "providerID::id": the identity of a model's row, favourite, selection and hover in the panel.
std::string modelSearchPanelKey(const keelbase::AIModelReference& model);

}  // namespace scoutlane

template <>
struct std::hash<scoutlane::ModelSearchProviderScope> {
    std::size_t operator()(const scoutlane::ModelSearchProviderScope& scope) const noexcept;
};
