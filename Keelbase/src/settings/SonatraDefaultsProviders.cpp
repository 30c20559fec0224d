/*
 * Builds the built-in list of AI service descriptors from one constant table, and pairs a user's
 * configuration with the descriptor it names. The table is turned into descriptors on the first
 * request and kept in a function-local static, and callers receive a copy. Resolving goes from a
 * reference to a configuration and then, through its providerID, to a descriptor, so changing an
 * id in the table cuts off the configurations that carry it.
 */
#include <keelbase/settings/SonatraDefaults.h>

#include <base/Localizer.h>

namespace keelbase {
namespace {

using Auth = AIProviderAuthentication;
using Category = AIProviderCategory;

// The rows are filled by position, so the order of these fields is part of the table. The three
// neighbouring flags at the end are all bool, and swapping two of them in a row still compiles:
// openrouter's true, false, true means structured output and nested reasoning without reasoning
// effort.
struct Row {
    const char* id;
    const char* displayNameKey;
    Category category;
    const char* baseURL;
    bool editable;
    Auth authentication;
    bool structuredOutput;
    bool reasoningEffort;
    bool nestedReasoning;
    std::vector<AIProviderHeaderTemplate> headers;
};

std::vector<AIProviderDescriptor> buildDescriptors() {
    // Anthropic's API expects a version header on requests, so both rows that authenticate with
    // anthropicAPIKey carry this one.
    const AIProviderHeaderTemplate anthropicVersion{"anthropic-version", "anthropic-version", "2023-06-01", false};
    const std::vector<AIProviderHeaderTemplate> openRouterHeaders = {
        {"referer", "HTTP-Referer", MIRELUNE_HOME_PAGE, false},
        {"title", "X-Title", "Mirelune", false},
    };
    // Row order becomes the order of the returned list. The editable rows are exactly those whose
    // address is on localhost, where the port depends on how the user runs the server.
    const Row rows[] = {
        {"ollama", "AIProvider.Ollama.DisplayName", Category::local, "http://localhost:11434/v1", true, Auth::none, false, false, false, {}},
        {"openrouter", "AIProvider.OpenRouter.DisplayName", Category::modelServices, "https://openrouter.ai/api/v1", false,
         Auth::bearerToken, true, false, true, openRouterHeaders},
        {"openai", "AIProvider.OpenAI.DisplayName", Category::modelServices, "https://api.openai.com/v1", false, Auth::bearerToken,
         true, true, false, {}},
        {"anthropic", "AIProvider.Anthropic.DisplayName", Category::modelServices, "https://api.anthropic.com/v1", false,
         Auth::anthropicAPIKey, true, false, false, {anthropicVersion}},
        {"lm-studio", "AIProvider.LMStudio.DisplayName", Category::local, "http://localhost:1234/v1", true, Auth::none, false, false,
         false, {}},
        {"openai-compatible", "AIProvider.CustomCompatible.DisplayName", Category::openAICompatible, "http://localhost:8000/v1", true,
         Auth::bearerToken, true, false, false, {}},
        {"anthropic-compatible", "AIProvider.Anthropic.DisplayName", Category::openAICompatible, "http://localhost:8000/v1", true,
         Auth::anthropicAPIKey, true, false, false, {anthropicVersion}},
        {"gemini", "AIProvider.GoogleGemini.DisplayName", Category::modelServices,
         "https://generativelanguage.googleapis.com/v1beta/openai", false, Auth::bearerToken, true, false, false, {}},
        {"groq", "AIProvider.Groq.DisplayName", Category::modelServices, "https://api.groq.com/openai/v1", false, Auth::bearerToken,
         true, false, false, {}},
        {"cerebras", "AIProvider.Cerebras.DisplayName", Category::modelServices, "https://api.cerebras.ai/v1", false,
         Auth::bearerToken, true, false, false, {}},
        {"deepseek", "AIProvider.DeepSeek.DisplayName", Category::modelServices, "https://api.deepseek.com/v1", false,
         Auth::bearerToken, true, false, false, {}},
        {"grok", "AIProvider.Grok.DisplayName", Category::modelServices, "https://api.x.ai/v1", false, Auth::bearerToken, true, false,
         false, {}},
        {"zai", "AIProvider.Zai.DisplayName", Category::modelServices, "https://open.bigmodel.cn/api/paas/v4", false,
         Auth::bearerToken, true, false, false, {}},
        {"volcengine", "AIProvider.Volcengine.DisplayName", Category::modelServices, "https://ark.cn-beijing.volces.com/api/v3",
         false, Auth::bearerToken, true, false, false, {}},
        {"kimi", "AIProvider.Kimi.DisplayName", Category::modelServices, "https://api.moonshot.cn/v1", false, Auth::bearerToken, true,
         false, false, {}},
        {"minimax", "AIProvider.MiniMax.DisplayName", Category::modelServices, "https://api.minimax.io/v1", false,
         Auth::bearerToken, true, false, false, {}},
        {"aliyun-bailian", "AIProvider.AliyunBailian.DisplayName", Category::modelServices,
         "https://dashscope.aliyuncs.com/compatible-mode/v1", false, Auth::bearerToken, true, false, false, {}},
        {"stepfun", "AIProvider.StepFun.DisplayName", Category::modelServices, "https://api.stepfun.com/v1", false,
         Auth::bearerToken, true, false, false, {}},
    };

    std::vector<AIProviderDescriptor> descriptors;
    for (const Row& row : rows) {
        AIProviderDescriptor descriptor;
        descriptor.id = row.id;
        // The name is looked up while the list is built, which happens once per process, so a
        // later change of language does not reach it.
        descriptor.displayName = base::Localizer::string("Keelbase", row.displayNameKey);
        descriptor.category = row.category;
        descriptor.defaultBaseURL = base::URL::parse(row.baseURL);
        descriptor.allowsBaseURLEditing = row.editable;
        // The base URLs above have no trailing slash and this path has a leading one, so the two
        // join with a single slash.
        descriptor.defaultModelsPath = "/models";
        descriptor.authentication = row.authentication;
        descriptor.supportsModelDiscovery = true;
        descriptor.supportsStructuredOutput = row.structuredOutput;
        descriptor.supportsReasoningEffort = row.reasoningEffort;
        descriptor.supportsNestedReasoning = row.nestedReasoning;
        descriptor.requiredHeaders = row.headers;
        descriptors.push_back(std::move(descriptor));
    }
    return descriptors;
}

}  // namespace

std::vector<AIProviderDescriptor> SonatraDefaults::aiProviderDescriptors() {
    // Static initialisation runs buildDescriptors once, even when the first calls come from
    // several threads.
    static const std::vector<AIProviderDescriptor> descriptors = buildDescriptors();
    return descriptors;
}

// Gives nothing in two cases: no configuration matches the reference, or the matching one has a
// providerID that is not in the table.
std::optional<ResolvedAIProvider> resolveAIProvider(const std::vector<AIProviderConfiguration>& configurations,
                                                    std::string_view matchingProviderReference) {
    auto found = configuration(configurations, matchingProviderReference);
    if (!found) return std::nullopt;
    // The list is a temporary that lives until the loop ends, so a pointer to one of its
    // descriptors must not be kept beyond it.
    for (const auto& descriptor : SonatraDefaults::aiProviderDescriptors())
        if (descriptor.id == found->providerID) return ResolvedAIProvider{descriptor, *found};
    return std::nullopt;
}

}  // namespace keelbase
