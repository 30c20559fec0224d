/*
 * Holds the state that the settings pages share, such as drafts, status messages and IDs of work
 * in progress. Each value has a setter and a binding, and both go through assign(), which stores a
 * value and emits that field's own signal only on a real change. bind() captures a weak reference,
 * so a page can keep a binding without keeping the state alive. Objects come from make(), since
 * the weak reference needs a shared_ptr as owner.
 */
#include <sonatrasettings/SonatraSettingsContainerState.h>

namespace sonatrasettings {

// The shared_ptr made here fills the weak reference that bind() takes later. Without such an owner
// that reference would be empty, and the bindings would read defaults and drop writes.
std::shared_ptr<SonatraSettingsContainerState> SonatraSettingsContainerState::make() { return std::shared_ptr<SonatraSettingsContainerState>(new SonatraSettingsContainerState()); }

// Takes the field and its signal as a pair, so each caller must pass the signal that belongs to
// the field; the compiler cannot tell a wrong one, as they all have the same type.
template <class T>
void SonatraSettingsContainerState::assign(T& field, const T& value, void (SonatraSettingsContainerState::*changed)()) {
    // An equal value ends here without a signal. This also stops a loop in which a listener writes
    // back the value it was just told about.
    if (field == value) return;
    field = value;
    // Emitted after the store, so a directly connected slot that reads the field sees the new
    // value.
    Q_EMIT(this->*changed)();
}

// Builds a getter and a setter over one field, named by a member pointer. The getter returns a
// copy, so a caller changes a map or set by copying it, editing the copy and setting that.
template <class T>
platform::ui::Binding<T> SonatraSettingsContainerState::bind(T SonatraSettingsContainerState::*field, void (SonatraSettingsContainerState::*changed)()) {
    std::weak_ptr<SonatraSettingsContainerState> weak = weak_from_this();
    return {[weak, field] {
                const auto state = weak.lock();
                // Once the state is gone, reads give an empty value, such as an empty map, false
                // or no ID.
                return state ? (*state).*field : T{};
            },
            [weak, field, changed](const T& value) {
                // The lock keeps the state alive until assign() and the slots it calls directly
                // are done; after the state is gone, a write does nothing.
                if (const auto state = weak.lock()) state->assign((*state).*field, value, changed);
            }};
}

// The whole set is replaced, not added to: going from {a} to {a, b} signals once, and setting {a,
// b} again does not signal.
void SonatraSettingsContainerState::setInstallingLocalModelIDs(const StringSet& ids) { assign(installingLocalModelIDs_, ids, &SonatraSettingsContainerState::installingLocalModelIDsChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringSet> SonatraSettingsContainerState::installingLocalModelIDsBinding() { return bind(&SonatraSettingsContainerState::installingLocalModelIDs_, &SonatraSettingsContainerState::installingLocalModelIDsChanged); }
// Maps are compared as a whole and the signal carries no key, so a listener has to look up the
// entry it cares about.
void SonatraSettingsContainerState::setLocalModelStatusMessages(const StringMap& messages) { assign(localModelStatusMessages_, messages, &SonatraSettingsContainerState::localModelStatusMessagesChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::localModelStatusMessagesBinding() { return bind(&SonatraSettingsContainerState::localModelStatusMessages_, &SonatraSettingsContainerState::localModelStatusMessagesChanged); }
// Changes only the copy in memory; nothing in this setter or its binding writes the draft to
// storage.
void SonatraSettingsContainerState::setTranscriptionProviderAPIKeys(const StringMap& drafts) { assign(transcriptionProviderAPIKeys_, drafts, &SonatraSettingsContainerState::transcriptionProviderAPIKeysChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::transcriptionProviderAPIKeysBinding() { return bind(&SonatraSettingsContainerState::transcriptionProviderAPIKeys_, &SonatraSettingsContainerState::transcriptionProviderAPIKeysChanged); }
// App IDs and access tokens have fields and signals of their own, so editing one does not notify
// listeners of the other.
void SonatraSettingsContainerState::setTranscriptionProviderAppIDs(const StringMap& drafts) { assign(transcriptionProviderAppIDs_, drafts, &SonatraSettingsContainerState::transcriptionProviderAppIDsChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::transcriptionProviderAppIDsBinding() { return bind(&SonatraSettingsContainerState::transcriptionProviderAppIDs_, &SonatraSettingsContainerState::transcriptionProviderAppIDsChanged); }
void SonatraSettingsContainerState::setTranscriptionProviderAccessTokens(const StringMap& drafts) { assign(transcriptionProviderAccessTokens_, drafts, &SonatraSettingsContainerState::transcriptionProviderAccessTokensChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::transcriptionProviderAccessTokensBinding() { return bind(&SonatraSettingsContainerState::transcriptionProviderAccessTokens_, &SonatraSettingsContainerState::transcriptionProviderAccessTokensChanged); }
void SonatraSettingsContainerState::setTranscriptionProviderStatusMessages(const StringMap& messages) { assign(transcriptionProviderStatusMessages_, messages, &SonatraSettingsContainerState::transcriptionProviderStatusMessagesChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::transcriptionProviderStatusMessagesBinding() { return bind(&SonatraSettingsContainerState::transcriptionProviderStatusMessages_, &SonatraSettingsContainerState::transcriptionProviderStatusMessagesChanged); }
// Kept apart from the transcription provider keys, so the same provider ID in both maps cannot
// clash.
void SonatraSettingsContainerState::setAIProviderAPIKeys(const StringMap& drafts) { assign(aiProviderAPIKeys_, drafts, &SonatraSettingsContainerState::aiProviderAPIKeysChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::aiProviderAPIKeysBinding() { return bind(&SonatraSettingsContainerState::aiProviderAPIKeys_, &SonatraSettingsContainerState::aiProviderAPIKeysChanged); }
void SonatraSettingsContainerState::setAIProviderCustomHeaderValues(const StringMap& drafts) { assign(aiProviderCustomHeaderValues_, drafts, &SonatraSettingsContainerState::aiProviderCustomHeaderValuesChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::aiProviderCustomHeaderValuesBinding() { return bind(&SonatraSettingsContainerState::aiProviderCustomHeaderValues_, &SonatraSettingsContainerState::aiProviderCustomHeaderValuesChanged); }
void SonatraSettingsContainerState::setAIProviderStatusMessages(const StringMap& messages) { assign(aiProviderStatusMessages_, messages, &SonatraSettingsContainerState::aiProviderStatusMessagesChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringMap> SonatraSettingsContainerState::aiProviderStatusMessagesBinding() { return bind(&SonatraSettingsContainerState::aiProviderStatusMessages_, &SonatraSettingsContainerState::aiProviderStatusMessagesChanged); }
// A set rather than a single ID, so several providers can be marked as refreshing at once.
void SonatraSettingsContainerState::setRefreshingAIProviderIDs(const StringSet& ids) { assign(refreshingAIProviderIDs_, ids, &SonatraSettingsContainerState::refreshingAIProviderIDsChanged); }
platform::ui::Binding<SonatraSettingsContainerState::StringSet> SonatraSettingsContainerState::refreshingAIProviderIDsBinding() { return bind(&SonatraSettingsContainerState::refreshingAIProviderIDs_, &SonatraSettingsContainerState::refreshingAIProviderIDsChanged); }
void SonatraSettingsContainerState::setActiveSettingsProvider(const Provider& provider) { assign(activeSettingsProvider_, provider, &SonatraSettingsContainerState::activeSettingsProviderChanged); }
platform::ui::Binding<SonatraSettingsContainerState::Provider> SonatraSettingsContainerState::activeSettingsProviderBinding() { return bind(&SonatraSettingsContainerState::activeSettingsProvider_, &SonatraSettingsContainerState::activeSettingsProviderChanged); }
// No ID and an empty ID are different values here, so changing from one to the other does signal.
void SonatraSettingsContainerState::setDragOverDeviceID(const std::optional<std::string>& id) { assign(dragOverDeviceID_, id, &SonatraSettingsContainerState::dragOverDeviceIDChanged); }
platform::ui::Binding<std::optional<std::string>> SonatraSettingsContainerState::dragOverDeviceIDBinding() { return bind(&SonatraSettingsContainerState::dragOverDeviceID_, &SonatraSettingsContainerState::dragOverDeviceIDChanged); }
// Setting true twice signals once; a listener that must react again needs a false in between.
void SonatraSettingsContainerState::setIsAutocorrectPopoverPresented(bool presented) { assign(isAutocorrectPopoverPresented_, presented, &SonatraSettingsContainerState::isAutocorrectPopoverPresentedChanged); }
platform::ui::Binding<bool> SonatraSettingsContainerState::isAutocorrectPopoverPresentedBinding() { return bind(&SonatraSettingsContainerState::isAutocorrectPopoverPresented_, &SonatraSettingsContainerState::isAutocorrectPopoverPresentedChanged); }
// SonatraSettingsContainer sets this after its first load of the drafts and checks it before
// loading. Setting it back to false makes the next showing of the recognition models page load
// them again.
void SonatraSettingsContainerState::setHasLoadedTranscriptionProviderDrafts(bool loaded) { assign(hasLoadedTranscriptionProviderDrafts_, loaded, &SonatraSettingsContainerState::hasLoadedTranscriptionProviderDraftsChanged); }
platform::ui::Binding<bool> SonatraSettingsContainerState::hasLoadedTranscriptionProviderDraftsBinding() { return bind(&SonatraSettingsContainerState::hasLoadedTranscriptionProviderDrafts_, &SonatraSettingsContainerState::hasLoadedTranscriptionProviderDraftsChanged); }
}  // namespace sonatrasettings
