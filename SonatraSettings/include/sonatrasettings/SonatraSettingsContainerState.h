#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <platform/ui/Binding.h>

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace sonatrasettings {

// What the voice AI pages share while the settings window shows them: credential drafts,
// status lines, operations in progress, a drag target and a popover flag. The container owns
// it and lives as long as the window shows voice AI pages; pages and the tasks they start hold
// it by shared_ptr, so a task that ends after its page is gone still lands its result here.
// Each field has a change signal and a binding for the pages. Main thread.
class SonatraSettingsContainerState final : public QObject, public std::enable_shared_from_this<SonatraSettingsContainerState> {
    Q_OBJECT

public:
    using StringSet = std::set<std::string>;
    using StringMap = std::map<std::string, std::string>;
    using Provider = std::optional<keelbase::TranscriptionProviderDescriptor>;

    static std::shared_ptr<SonatraSettingsContainerState> make();

    // Local model ids whose install a page started and which has not ended.
    const StringSet& installingLocalModelIDs() const { return installingLocalModelIDs_; }
    void setInstallingLocalModelIDs(const StringSet& ids);
    platform::ui::Binding<StringSet> installingLocalModelIDsBinding();
    // Last message per local model id.
    const StringMap& localModelStatusMessages() const { return localModelStatusMessages_; }
    void setLocalModelStatusMessages(const StringMap& messages);
    platform::ui::Binding<StringMap> localModelStatusMessagesBinding();
    // Drafts per speech-provider id: the API key, the first and the second credential field.
    const StringMap& transcriptionProviderAPIKeys() const { return transcriptionProviderAPIKeys_; }
    void setTranscriptionProviderAPIKeys(const StringMap& drafts);
    platform::ui::Binding<StringMap> transcriptionProviderAPIKeysBinding();
    const StringMap& transcriptionProviderAppIDs() const { return transcriptionProviderAppIDs_; }
    void setTranscriptionProviderAppIDs(const StringMap& drafts);
    platform::ui::Binding<StringMap> transcriptionProviderAppIDsBinding();
    const StringMap& transcriptionProviderAccessTokens() const { return transcriptionProviderAccessTokens_; }
    void setTranscriptionProviderAccessTokens(const StringMap& drafts);
    platform::ui::Binding<StringMap> transcriptionProviderAccessTokensBinding();
    // Last message per speech-provider id.
    const StringMap& transcriptionProviderStatusMessages() const { return transcriptionProviderStatusMessages_; }
    void setTranscriptionProviderStatusMessages(const StringMap& messages);
    platform::ui::Binding<StringMap> transcriptionProviderStatusMessagesBinding();
    // The AI providers page's key drafts (by configuration id), header value drafts (by header
    // id), messages (by configuration id) and the configurations being refreshed.
    const StringMap& aiProviderAPIKeys() const { return aiProviderAPIKeys_; }
    void setAIProviderAPIKeys(const StringMap& drafts);
    platform::ui::Binding<StringMap> aiProviderAPIKeysBinding();
    const StringMap& aiProviderCustomHeaderValues() const { return aiProviderCustomHeaderValues_; }
    void setAIProviderCustomHeaderValues(const StringMap& drafts);
    platform::ui::Binding<StringMap> aiProviderCustomHeaderValuesBinding();
    const StringMap& aiProviderStatusMessages() const { return aiProviderStatusMessages_; }
    void setAIProviderStatusMessages(const StringMap& messages);
    platform::ui::Binding<StringMap> aiProviderStatusMessagesBinding();
    const StringSet& refreshingAIProviderIDs() const { return refreshingAIProviderIDs_; }
    void setRefreshingAIProviderIDs(const StringSet& ids);
    platform::ui::Binding<StringSet> refreshingAIProviderIDsBinding();
    // The speech provider whose settings are open in the catalogue reached from the recognition page.
    const Provider& activeSettingsProvider() const { return activeSettingsProvider_; }
    void setActiveSettingsProvider(const Provider& provider);
    platform::ui::Binding<Provider> activeSettingsProviderBinding();
    // The microphone row a drag is over on the dictation page.
    const std::optional<std::string>& dragOverDeviceID() const { return dragOverDeviceID_; }
    void setDragOverDeviceID(const std::optional<std::string>& id);
    platform::ui::Binding<std::optional<std::string>> dragOverDeviceIDBinding();
    bool isAutocorrectPopoverPresented() const { return isAutocorrectPopoverPresented_; }
    void setIsAutocorrectPopoverPresented(bool presented);
    platform::ui::Binding<bool> isAutocorrectPopoverPresentedBinding();
    // The stored speech-provider credentials were copied into the drafts.
    bool hasLoadedTranscriptionProviderDrafts() const { return hasLoadedTranscriptionProviderDrafts_; }
    void setHasLoadedTranscriptionProviderDrafts(bool loaded);
    platform::ui::Binding<bool> hasLoadedTranscriptionProviderDraftsBinding();

Q_SIGNALS:
    void installingLocalModelIDsChanged();
    void localModelStatusMessagesChanged();
    void transcriptionProviderAPIKeysChanged();
    void transcriptionProviderAppIDsChanged();
    void transcriptionProviderAccessTokensChanged();
    void transcriptionProviderStatusMessagesChanged();
    void aiProviderAPIKeysChanged();
    void aiProviderCustomHeaderValuesChanged();
    void aiProviderStatusMessagesChanged();
    void refreshingAIProviderIDsChanged();
    void activeSettingsProviderChanged();
    void dragOverDeviceIDChanged();
    void isAutocorrectPopoverPresentedChanged();
    void hasLoadedTranscriptionProviderDraftsChanged();

private:
    SonatraSettingsContainerState() = default;

    template <class T>
    void assign(T& field, const T& value, void (SonatraSettingsContainerState::*changed)());
    // A binding that reads the field's default and writes nothing once the state is gone.
    template <class T>
    platform::ui::Binding<T> bind(T SonatraSettingsContainerState::*field, void (SonatraSettingsContainerState::*changed)());

    StringSet installingLocalModelIDs_;
    StringMap localModelStatusMessages_;
    StringMap transcriptionProviderAPIKeys_;
    StringMap transcriptionProviderAppIDs_;
    StringMap transcriptionProviderAccessTokens_;
    StringMap transcriptionProviderStatusMessages_;
    StringMap aiProviderAPIKeys_;
    StringMap aiProviderCustomHeaderValues_;
    StringMap aiProviderStatusMessages_;
    StringSet refreshingAIProviderIDs_;
    Provider activeSettingsProvider_;
    std::optional<std::string> dragOverDeviceID_;
    bool isAutocorrectPopoverPresented_ = false;
    bool hasLoadedTranscriptionProviderDrafts_ = false;
};

}  // namespace sonatrasettings
