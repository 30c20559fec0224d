#include <sonatrasettings/history/StatsModelBrandLogo.h>

#include <sonatrasettings/aiproviders/AIProviderLogoImageStore.h>

#include <base/Text.h>

#include <algorithm>
#include <vector>

namespace sonatrasettings {
namespace {

constexpr BrandLogoRule rules[] = {
    {"lm-studio", "lm-studio"},   {"lm studio", "lm-studio"},
    {"openrouter", "openrouter"},
    {"aliyun-bailian", "aliyun-bailian"}, {"aliyun", "aliyun-bailian"}, {"bailian", "aliyun-bailian"}, {"dashscope", "aliyun-bailian"},
    {"minimax", "minimax"},
    {"moonshot", "kimi"},         {"kimi", "kimi"},
    {"cerebras", "cerebras"},
    {"groq", "groq"},
    {"anthropic", "anthropic"},   {"claude", "anthropic"},
    {"deepseek", "deepseek"},
    {"gemini", "gemini"},
    {"grok", "grok"},
    {"mistral", "mistral"},       {"voxtral", "mistral"},
    {"ollama", "ollama"},
    {"fireworks", "fireworks"},
    {"assemblyai", "assemblyai"},
    {"cartesia", "cartesia"},
    {"doubao", "doubao"},         {"volcengine", "doubao"},
    {"elevenlabs", "elevenlabs"},
    {"firered", "firered"},       {"fire red", "firered"},
    {"granite", "ibm"},           {"ibm", "ibm"},
    {"z.ai", "zai"},              {"zai-org", "zai"},            {"zai", "zai"},
    {"glm", "chatglm"},           {"zhipu", "chatglm"},          {"chatglm", "chatglm"},
    {"sensevoice", "sensenova"},  {"sensenova", "sensenova"},
    {"parakeet", "nvidia"},       {"nvidia", "nvidia"},          {"nemotron", "nvidia"},
    {"qwen", "qwen"},
    {"stepfun", "stepfun"},
    {"deepgram", "deepgram"},
    {"soniox", "soniox"},
    {"cohere", "cohere"},
    {"whisper", "openai"},        {"gpt", "openai"},             {"openai", "openai"},
};

}  // namespace

std::span<const BrandLogoRule> StatsModelBrandLogo::brandLogoRules() { return rules; }

std::string StatsModelBrandLogo::matchingKey(std::string_view modelString) { return base::caseAndDiacriticFolded(modelString); }

std::optional<std::string_view> StatsModelBrandLogo::assetName(std::string_view modelString) {
    const auto key = matchingKey(modelString);
    for (const auto& rule : rules)
        if (key.find(rule.needle) != std::string::npos) return rule.assetName;
    return std::nullopt;
}

std::string StatsModelBrandLogo::monogram(std::string_view modelString) {
    // Runs of user-perceived characters whose first code point is a letter or a number.
    std::vector<std::vector<std::string>> runs(1);
    const auto boundaries = base::graphemeBoundaries(modelString);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const auto character = modelString.substr(boundaries[i], boundaries[i + 1] - boundaries[i]);
        if (base::startsWithLetterOrNumber(character)) {
            runs.back().emplace_back(character);
        } else if (!runs.back().empty()) {
            runs.emplace_back();
        }
    }
    if (runs.back().empty()) runs.pop_back();
    if (runs.empty()) return "?";
    const std::string letters = runs.size() == 1 ? runs[0][0] + (runs[0].size() > 1 ? runs[0][1] : std::string()) : runs[0][0] + runs[1][0];
    return base::uppercased(letters);
}

double StatsModelBrandLogo::cornerRadius(double size) { return 0.28 * size; }
double StatsModelBrandLogo::contentSide(double size) { return std::max(0.68 * size, 8.0); }
double StatsModelBrandLogo::shadowRadius(double size) { return 0.18 * size; }
double StatsModelBrandLogo::shadowOffset(double size) { return std::max(0.08 * size, 1.0); }
double StatsModelBrandLogo::monogramFontSize(double size) { return 0.4 * size; }

// The brand marks lie beside the providers' logos and share their cache.
std::optional<LogoImage> StatsModelBrandLogoImageStore::image(const std::string& assetName) { return AIProviderLogoImageStore::image(assetName); }

void StatsModelBrandLogoImageStore::resetForTesting() { AIProviderLogoImageStore::resetForTesting(); }

}  // namespace sonatrasettings
