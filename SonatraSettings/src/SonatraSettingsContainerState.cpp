#include <sonatrasettings/SonatraSettingsContainerState.h>

namespace sonatrasettings {

using State = SonatraSettingsContainerState;

std::shared_ptr<State> State::make() { return std::shared_ptr<State>(new State()); }

template <class T>
void State::assign(T& field, const T& value, void (State::*changed)()) {
    if (field == value) return;
    field = value;
    Q_EMIT(this->*changed)();
}

template <class T>
platform::ui::Binding<T> State::bind(T State::*field, void (State::*changed)()) {
    std::weak_ptr<State> weak = weak_from_this();
    return {[weak, field] {
                const auto state = weak.lock();
                return state ? (*state).*field : T{};
            },
            [weak, field, changed](const T& value) {
                if (const auto state = weak.lock()) state->assign((*state).*field, value, changed);
            }};
}

void State::setInstallingLocalModelIDs(const StringSet& ids) { assign(installingLocalModelIDs_, ids, &State::installingLocalModelIDsChanged); }
platform::ui::Binding<State::StringSet> State::installingLocalModelIDsBinding() { return bind(&State::installingLocalModelIDs_, &State::installingLocalModelIDsChanged); }
void State::setLocalModelStatusMessages(const StringMap& messages) { assign(localModelStatusMessages_, messages, &State::localModelStatusMessagesChanged); }
platform::ui::Binding<State::StringMap> State::localModelStatusMessagesBinding() { return bind(&State::localModelStatusMessages_, &State::localModelStatusMessagesChanged); }
void State::setTranscriptionProviderAPIKeys(const StringMap& drafts) { assign(transcriptionProviderAPIKeys_, drafts, &State::transcriptionProviderAPIKeysChanged); }
platform::ui::Binding<State::StringMap> State::transcriptionProviderAPIKeysBinding() { return bind(&State::transcriptionProviderAPIKeys_, &State::transcriptionProviderAPIKeysChanged); }
void State::setTranscriptionProviderAppIDs(const StringMap& drafts) { assign(transcriptionProviderAppIDs_, drafts, &State::transcriptionProviderAppIDsChanged); }
platform::ui::Binding<State::StringMap> State::transcriptionProviderAppIDsBinding() { return bind(&State::transcriptionProviderAppIDs_, &State::transcriptionProviderAppIDsChanged); }
void State::setTranscriptionProviderAccessTokens(const StringMap& drafts) { assign(transcriptionProviderAccessTokens_, drafts, &State::transcriptionProviderAccessTokensChanged); }
platform::ui::Binding<State::StringMap> State::transcriptionProviderAccessTokensBinding() { return bind(&State::transcriptionProviderAccessTokens_, &State::transcriptionProviderAccessTokensChanged); }
void State::setTranscriptionProviderStatusMessages(const StringMap& messages) { assign(transcriptionProviderStatusMessages_, messages, &State::transcriptionProviderStatusMessagesChanged); }
platform::ui::Binding<State::StringMap> State::transcriptionProviderStatusMessagesBinding() { return bind(&State::transcriptionProviderStatusMessages_, &State::transcriptionProviderStatusMessagesChanged); }
void State::setAIProviderAPIKeys(const StringMap& drafts) { assign(aiProviderAPIKeys_, drafts, &State::aiProviderAPIKeysChanged); }
platform::ui::Binding<State::StringMap> State::aiProviderAPIKeysBinding() { return bind(&State::aiProviderAPIKeys_, &State::aiProviderAPIKeysChanged); }
void State::setAIProviderCustomHeaderValues(const StringMap& drafts) { assign(aiProviderCustomHeaderValues_, drafts, &State::aiProviderCustomHeaderValuesChanged); }
platform::ui::Binding<State::StringMap> State::aiProviderCustomHeaderValuesBinding() { return bind(&State::aiProviderCustomHeaderValues_, &State::aiProviderCustomHeaderValuesChanged); }
void State::setAIProviderStatusMessages(const StringMap& messages) { assign(aiProviderStatusMessages_, messages, &State::aiProviderStatusMessagesChanged); }
platform::ui::Binding<State::StringMap> State::aiProviderStatusMessagesBinding() { return bind(&State::aiProviderStatusMessages_, &State::aiProviderStatusMessagesChanged); }
void State::setRefreshingAIProviderIDs(const StringSet& ids) { assign(refreshingAIProviderIDs_, ids, &State::refreshingAIProviderIDsChanged); }
platform::ui::Binding<State::StringSet> State::refreshingAIProviderIDsBinding() { return bind(&State::refreshingAIProviderIDs_, &State::refreshingAIProviderIDsChanged); }
void State::setActiveSettingsProvider(const Provider& provider) { assign(activeSettingsProvider_, provider, &State::activeSettingsProviderChanged); }
platform::ui::Binding<State::Provider> State::activeSettingsProviderBinding() { return bind(&State::activeSettingsProvider_, &State::activeSettingsProviderChanged); }
void State::setDragOverDeviceID(const std::optional<std::string>& id) { assign(dragOverDeviceID_, id, &State::dragOverDeviceIDChanged); }
platform::ui::Binding<std::optional<std::string>> State::dragOverDeviceIDBinding() { return bind(&State::dragOverDeviceID_, &State::dragOverDeviceIDChanged); }
void State::setIsAutocorrectPopoverPresented(bool presented) { assign(isAutocorrectPopoverPresented_, presented, &State::isAutocorrectPopoverPresentedChanged); }
platform::ui::Binding<bool> State::isAutocorrectPopoverPresentedBinding() { return bind(&State::isAutocorrectPopoverPresented_, &State::isAutocorrectPopoverPresentedChanged); }
void State::setHasLoadedTranscriptionProviderDrafts(bool loaded) { assign(hasLoadedTranscriptionProviderDrafts_, loaded, &State::hasLoadedTranscriptionProviderDraftsChanged); }
platform::ui::Binding<bool> State::hasLoadedTranscriptionProviderDraftsBinding() { return bind(&State::hasLoadedTranscriptionProviderDrafts_, &State::hasLoadedTranscriptionProviderDraftsChanged); }
}  // namespace sonatrasettings
