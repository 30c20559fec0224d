#include <sonatrasettings/polish/PolishSettingsPageModel.h>

#include <keelbase/settings/SonatraSettings.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/Scheduler.h>

#include <base/Text.h>

#include <algorithm>

namespace sonatrasettings {
namespace {

using keelbase::AIModelReference;
using keelbase::TranscriptionPrompt;
using keelbase::TranscriptionPromptMode;

std::string newPromptName(TranscriptionPromptMode mode) {
    switch (mode) {
    case TranscriptionPromptMode::transcription: return "New Transcription";
    case TranscriptionPromptMode::rewrite: return "New Rewrite";
    case TranscriptionPromptMode::translation: return "New Translation";
    case TranscriptionPromptMode::automation: break;
    }
    return "New Prompt";
}

}  // namespace

PolishSettingsPageModel::PolishSettingsPageModel(SonatraSettingsModelProtocol& model,
                                                 platform::ui::Binding<bool> isAutocorrectPopoverPresented,
                                                 std::vector<AIModelReference> availableAIModels,
                                                 std::vector<keelbase::AIProviderConfiguration> aiProviderConfigurations)
    : model_(model),
      isAutocorrectPopoverPresented_(std::move(isAutocorrectPopoverPresented)),
      availableAIModels_(std::move(availableAIModels)),
      aiProviderConfigurations_(std::move(aiProviderConfigurations)) {}

std::string PolishSettingsPageModel::defaultPromptModelText() const {
    const auto model = model_.sonatraSettings().defaultPromptModel;
    return model ? model->id : std::string();
}

std::optional<std::string> PolishSettingsPageModel::selectedDefaultPromptProviderID() const {
    const auto model = model_.sonatraSettings().defaultPromptModel;
    if (!model || base::trimmed(model->providerID).empty()) return std::nullopt;
    return model->providerID;
}

std::optional<AIModelReference> PolishSettingsPageModel::preferredAvailableModel(
    const std::optional<std::string>& preferredProviderID, const std::function<bool(const AIModelReference&)>& predicate) const {
    std::optional<AIModelReference> first;
    for (const auto& candidate : availableAIModels_) {
        if (!predicate(candidate)) continue;
        if (preferredProviderID && candidate.providerID == *preferredProviderID) return candidate;
        if (!first) first = candidate;
    }
    return first;
}

platform::ui::Binding<std::optional<std::string>> PolishSettingsPageModel::selectedDefaultPromptModel() {
    return {[this]() -> std::optional<std::string> {
                const auto model = model_.sonatraSettings().defaultPromptModel;
                if (!model) return std::nullopt;
                return model->id;
            },
            [this](const std::optional<std::string>& id) {
                if (!id) {
                    write([](auto& settings) { settings.defaultPromptModel.reset(); });
                    return;
                }
                const auto current = model_.sonatraSettings().defaultPromptModel;
                const auto found = preferredAvailableModel(current ? std::optional(current->providerID) : std::nullopt,
                                                           [&](const AIModelReference& model) { return model.id == *id; });
                if (found) write([&](auto& settings) { settings.defaultPromptModel = *found; });
            }};
}

void PolishSettingsPageModel::selectDefaultPromptModel(const AIModelReference& model) {
    write([&](auto& settings) { settings.defaultPromptModel = model; });
}

std::string PolishSettingsPageModel::logoProviderID(const std::string& providerID) const {
    return keelbase::templateProviderID(aiProviderConfigurations_, providerID);
}

void PolishSettingsPageModel::observeSettings(const keelbase::SonatraSettings& settings) {
    const bool enabled = settings.autocorrectEnabled;
    const bool switchedOff = lastAutocorrectEnabled_ && *lastAutocorrectEnabled_ && !enabled;
    lastAutocorrectEnabled_ = enabled;
    if (switchedOff) isAutocorrectPopoverPresented_.set(false);
}

std::string PolishSettingsPageModel::sectionTitle(TranscriptionPromptMode mode) {
    switch (mode) {
    case TranscriptionPromptMode::transcription: return "Transcription";
    case TranscriptionPromptMode::translation: return "Translate";
    case TranscriptionPromptMode::rewrite: return "Rewrite";
    case TranscriptionPromptMode::automation: break;
    }
    return {};
}

std::vector<TranscriptionPrompt> PolishSettingsPageModel::prompts(TranscriptionPromptMode mode) const {
    std::vector<TranscriptionPrompt> kept;
    for (const auto& prompt : model_.sonatraSettings().prompts)
        if (prompt.mode == mode) kept.push_back(prompt);
    return kept;
}

std::vector<PromptSectionItem> PolishSettingsPageModel::sectionItems(TranscriptionPromptMode mode) const {
    std::vector<PromptSectionItem> items;
    for (const auto& prompt : prompts(mode)) {
        if (!items.empty()) items.push_back({PromptSectionItem::Kind::divider, {}});
        items.push_back({PromptSectionItem::Kind::prompt, prompt.id});
    }
    if (!items.empty()) items.push_back({PromptSectionItem::Kind::divider, {}});
    items.push_back({PromptSectionItem::Kind::addPrompt, {}});
    return items;
}

void PolishSettingsPageModel::openPrompt(const TranscriptionPrompt& prompt) { navigationPath_.push_back({prompt, false}); }

void PolishSettingsPageModel::addPrompt(TranscriptionPromptMode mode) {
    const auto stored = model_.sonatraSettings().prompts;
    std::int64_t sortOrder = 1;
    std::set<std::string> ids;
    if (!stored.empty()) {
        sortOrder = std::ranges::max(stored, {}, &TranscriptionPrompt::sortOrder).sortOrder + 1;
        for (const auto& prompt : stored) ids.insert(prompt.id);
    }
    TranscriptionPrompt prompt;
    prompt.displayName = newPromptName(mode);
    prompt.id = uniquePromptID(prompt.displayName, ids);
    prompt.mode = mode;
    prompt.sortOrder = sortOrder;
    prompt.lastEditedAt = platform::Scheduler::shared().now();
    navigationPath_.push_back({std::move(prompt), true});
}

void PolishSettingsPageModel::savePrompt(const TranscriptionPrompt& prompt, bool isNew) {
    write([&](auto& settings) {
        if (isNew) {
            settings.prompts.push_back(prompt);
            return;
        }
        const auto found = std::ranges::find(settings.prompts, prompt.id, &TranscriptionPrompt::id);
        if (found != settings.prompts.end()) *found = prompt;
    });
    closeEditor();
}

void PolishSettingsPageModel::deletePrompt(const TranscriptionPrompt& prompt) {
    write([&](auto& settings) {
        std::erase_if(settings.prompts, [&](const auto& stored) { return stored.id == prompt.id; });
        if (settings.defaultPromptID == prompt.id)
            settings.defaultPromptID = mirelunestorage::SonatraSettingsPersistence::normalizedPromptID(std::nullopt, settings.prompts);
    });
}

std::string PolishSettingsPageModel::uniquePromptID(std::string_view baseName, const std::set<std::string>& existingIDs) {
    const auto lower = base::lowercased(baseName);
    const auto boundaries = base::graphemeBoundaries(lower);
    std::string slug;
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const auto cluster = std::string_view(lower).substr(boundaries[i], boundaries[i + 1] - boundaries[i]);
        if (base::startsWithLetterOrNumber(cluster))
            slug += cluster;
        else if (!slug.ends_with('-'))
            slug += '-';
    }
    const auto start = slug.find_first_not_of('-');
    slug = start == std::string::npos ? std::string() : slug.substr(start, slug.find_last_not_of('-') - start + 1);
    const std::string base = slug.empty() ? "custom-prompt" : "custom-" + slug;
    if (!existingIDs.contains(base)) return base;
    for (int number = 2;; ++number) {
        auto candidate = base + "-" + std::to_string(number);
        if (!existingIDs.contains(candidate)) return candidate;
    }
}

void PolishSettingsPageModel::closeEditor() {
    if (!navigationPath_.empty()) navigationPath_.pop_back();
}

void PolishSettingsPageModel::write(const std::function<void(keelbase::SonatraSettings&)>& change) {
    auto settings = model_.sonatraSettings();
    change(settings);
    model_.setSonatraSettings(settings);
}

}  // namespace sonatrasettings
