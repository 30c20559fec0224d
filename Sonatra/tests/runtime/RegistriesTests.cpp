#include <sonatra/runtime/AIProviderRegistry.h>
#include <sonatra/runtime/TranscriptionLanguageResolver.h>
#include <sonatra/runtime/TranscriptionPromptLibrary.h>
#include <sonatra/runtime/TranscriptionProviderRegistry.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <base/Text.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

keelbase::TranscriptionPrompt prompt(std::string id, std::string name, std::int64_t sortOrder = 0) {
    keelbase::TranscriptionPrompt result;
    result.id = std::move(id);
    result.displayName = std::move(name);
    result.sortOrder = sortOrder;
    return result;
}

std::vector<std::string> ids(const std::vector<keelbase::TranscriptionPrompt>& prompts) {
    std::vector<std::string> result;
    for (const auto& p : prompts) result.push_back(p.id);
    return result;
}

TEST(ProviderRegistriesTest, LookUpRowsByExactID) {
    const auto& catalogue = TranscriptionProviderRegistry::descriptors();
    ASSERT_FALSE(catalogue.empty());
    EXPECT_EQ(TranscriptionProviderRegistry::descriptor(catalogue.back().id), catalogue.back());
    EXPECT_EQ(TranscriptionProviderRegistry::descriptor("ELEVENLABS"), std::nullopt);
    EXPECT_EQ(TranscriptionProviderRegistry::descriptor("elevenlabs")->id, "elevenlabs");
    EXPECT_EQ(AIProviderRegistry::descriptors(), keelbase::SonatraDefaults::aiProviderDescriptors());
    EXPECT_EQ(AIProviderRegistry::descriptor("openrouter")->id, "openrouter");
    EXPECT_EQ(AIProviderRegistry::descriptor("OpenRouter"), std::nullopt);

    std::vector<keelbase::LocalTranscriptionModelDescriptor> local;
    for (const auto& row : catalogue)
        if (row.backend.localModel()) local.push_back(*row.backend.localModel());
    EXPECT_FALSE(local.empty());
    EXPECT_EQ(TranscriptionProviderRegistry::localModelDescriptors(), local);
}

TEST(TranscriptionPromptLibraryTest, MergedPromptsSortStoredOnesOrGiveTheBuiltIns) {
    base::setCollationLocale("en");
    EXPECT_EQ(TranscriptionPromptLibrary::mergedPrompts({}), keelbase::SonatraDefaults::builtInPrompts());
    const std::vector<keelbase::TranscriptionPrompt> stored{prompt("late", "Zulu", 2), prompt("b", "beta"), prompt("a", "Alpha"),
                                                            prompt("same-1", "Same", 1), prompt("same-2", "same", 1)};
    EXPECT_EQ(ids(TranscriptionPromptLibrary::mergedPrompts(stored)), (std::vector<std::string>{"a", "b", "same-1", "same-2", "late"}));
    base::setCollationLocale("");
}

TEST(TranscriptionPromptLibraryTest, NormalizedSelectedPromptID) {
    const auto builtIn = keelbase::SonatraDefaults::builtInPrompts();
    struct Case {
        std::optional<std::string> id;
        std::vector<keelbase::TranscriptionPrompt> available;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, builtIn, "default_correct"},
        {"improve", builtIn, "default_improve"},
        {"restructure", builtIn, "default_correct"},  // no built-in "default_restructure" any more
        {"no-such-prompt", builtIn, "default_correct"},
        {"mine", {prompt("mine", "Mine")}, "mine"},
        {"default_improve", builtIn, "default_improve"},
    };
    for (const auto& c : cases) EXPECT_EQ(TranscriptionPromptLibrary::normalizedSelectedPromptID(c.id, c.available), c.expected);
}

TEST(TranscriptionLanguageResolverTest, PicksALanguageTheProviderSupports) {
    struct Case {
        std::optional<std::string> code;
        std::vector<std::string> supported;
        std::string expected;
    };
    const Case cases[] = {
        {"zh-Hant", {"en", "zh"}, "zh"},
        {"zh-Hant", {"en", "zh-Hans"}, "zh-Hans"},
        {"zh-Hant", {"en"}, "en"},
        {"", {"auto", "en"}, "auto"},
        {"", {"en", "de"}, "en"},
        {std::nullopt, {"auto"}, "auto"},
        {"fr", {"auto", "en"}, "auto"},
        {"fr", {}, "auto"},
        {"de", {"en", "de"}, "de"},
    };
    for (const auto& c : cases) {
        keelbase::TranscriptionProviderDescriptor descriptor;
        descriptor.supportedLanguages = c.supported;
        std::optional<std::string_view> code;
        if (c.code) code = *c.code;
        EXPECT_EQ(TranscriptionLanguageResolver::language(code, descriptor), c.expected) << c.code.value_or("<none>");
    }
}

}  // namespace
}  // namespace sonatra
