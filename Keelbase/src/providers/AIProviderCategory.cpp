/*
 * Turns a provider category into an identifier, which is its raw value, and into a localized
 * label. All the labels are looked up together on the first displayName call and kept for the
 * process, whichever category was asked for.
 */
#include <keelbase/providers/AIProviderCategory.h>

#include <base/Localizer.h>

namespace keelbase {

std::string id(AIProviderCategory category) { return std::string(base::rawValue(category)); }

std::string displayName(AIProviderCategory category) {
    static const std::string local = base::Localizer::string("Keelbase", "AIProviderCategory.Local");
    static const std::string modelServices = base::Localizer::string("Keelbase", "AIProviderCategory.ModelServices");
    static const std::string compatible = base::Localizer::string("Keelbase", "AIProviderCategory.OpenAICompatible");
    switch (category) {
    case AIProviderCategory::local: return local;
    case AIProviderCategory::modelServices: return modelServices;
    case AIProviderCategory::openAICompatible: return compatible;
    }
    return {};
}

}  // namespace keelbase
