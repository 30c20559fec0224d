/*
 * Drives TranscriptionProviderProcedure against a scripted fake settings model and checks what its
 * routines leave behind: the model's call log and settings, the status lines in the page state,
 * and the page fields. A test plants drafts, model states or scripts, calls a routine, and reads
 * those places back. Where the moment between two steps matters, the script is held, the
 * intermediate state is checked, and a release lets the routine go on. Tables of cases share one
 * model and state inside a test, so counts are taken as differences and selection, drafts or
 * states are set again where an earlier case could leak into a later one.
 */
#include "SpeechModelPageFixture.h"

#include "SonatraSettingsStrings.h"

#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningCoordinator.h>
#include <sonatrasettings/speechmodels/TranscriptionProviderProcedure.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

namespace SpeechFixture = testing::SpeechModelCatalogueFixture;
using Variant = TranscriptionProviderProcedure::Variant;
using keelbase::AIProviderValidationState;
using testing::AsyncScript;
using testing::NoValue;

// Ids come from the fixture catalogue, so the drafts, expected calls and expected selections below
// follow the rows they name.
const std::string apiKeyCloudID = SpeechFixture::row(SpeechFixture::apiKeyCloud).id;
const std::string pairedCloudID = SpeechFixture::row(SpeechFixture::twoFieldCloud).id;
const std::string whisperID = SpeechFixture::row(SpeechFixture::whisperCpp).id;
const std::string whisperModel = SpeechFixture::modelID(SpeechFixture::whisperCpp);

// GoogleTest builds a new object for each test, so the coordinator and the page fields start fresh
// there, but loops inside one test body keep using the same ones.
class TranscriptionProviderProcedureTest : public ::testing::Test, protected testing::SpeechModelPageFixture {
protected:
    // Every call builds a new procedure over the same model, state, coordinator and fields. Most
    // tests use it as a temporary that is gone at the end of the statement, so work finished by a
    // later release must not depend on the procedure object still existing.
    TranscriptionProviderProcedure procedure(Variant variant, std::shared_ptr<const SpeechFixture::Catalogue> catalogue = SpeechFixture::shared()) {
        return {variant, model(), std::move(catalogue), state(), coordinator_, fields_.get()};
    }
    // Reads through the catalogue variant whichever variant made the change, so a passing check
    // also shows that the result lies in shared data and not in one procedure.
    AIProviderValidationState validation(const std::string& id) { return procedure(Variant::catalogue).transcriptionProviderValidationState(id); }
    // The same refusal is worded differently on the two pages; a selection refused because the
    // model is not installed must show the text of its own variant.
    std::string installFirstText(Variant variant) {
        return localized(variant == Variant::recognitionModels ? "Transcription.InstallModelBeforeSelectingStatus"
                                                               : "ModelDownloader.InstallBeforeSelectingStatus");
    }

    // Tests hold the coordinator themselves so that they can give the user's answer to a memory
    // warning with resolve().
    std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator_ = std::make_shared<LocalModelMemoryWarningCoordinator>();
    // Owned here while the procedure is given only the raw pointer, which lets a test destroy the
    // fields and keep the procedure.
    std::unique_ptr<TranscriptionProviderPageFields> fields_ = std::make_unique<TranscriptionProviderPageFields>();
};

constexpr Variant bothVariants[] = {Variant::recognitionModels, Variant::catalogue};

// Persisting goes field by field: a draft with text is trimmed and saved, a blank or absent one
// deletes the stored value. For example "  sk-1 \n" is saved as "sk-1", while "  \n" becomes a
// delete.
TEST_F(TranscriptionProviderProcedureTest, DraftsAreTrimmedAndABlankDraftDeletes) {
    struct Case {
        const char* label;
        std::string providerID;
        std::map<std::string, std::string> apiKeys, appIDs, tokens;
        std::vector<std::pair<std::string, std::string>> planted;
        // The expected calls in order. A save lists the trimmed value, the provider and, for
        // two-field providers, the slot; a delete lists the same without the value.
        std::vector<testing::Call> writes;
        AIProviderValidationState expected;
        bool saved;  // the line says a value was stored; after removals alone it says nothing
    };
    // Of the two slots the app-key settles the state: a token alone is saved and reported as
    // saved, yet the provider remains not configured, whereas an app-key alone is enough for not
    // validated.
    const std::string appKeyRef = testing::FakeSonatraSettingsModel::credentialReference(pairedCloudID, "app-key");
    const Case cases[] = {
        {"blank key", apiKeyCloudID, {{apiKeyCloudID, "  \n"}}, {}, {}, {}, {{"deleteTranscriptionProviderAPIKey", {apiKeyCloudID}}},
         AIProviderValidationState::notConfigured(), false},
        {"absent key", apiKeyCloudID, {}, {}, {}, {}, {{"deleteTranscriptionProviderAPIKey", {apiKeyCloudID}}}, AIProviderValidationState::notConfigured(),
         false},
        {"key with spaces", apiKeyCloudID, {{apiKeyCloudID, "  sk-1 \n"}}, {}, {}, {}, {{"saveTranscriptionProviderAPIKey", {"sk-1", apiKeyCloudID}}},
         AIProviderValidationState::notValidated(), true},
        {"second slot only, nothing stored", pairedCloudID, {}, {}, {{pairedCloudID, " tok "}}, {},
         {{"deleteTranscriptionProviderCredential", {pairedCloudID, "app-key"}},
          {"saveTranscriptionProviderCredential", {"tok", pairedCloudID, "access-token"}}},
         AIProviderValidationState::notConfigured(), true},
        {"blank second slot, primary drafted", pairedCloudID, {}, {{pairedCloudID, "app"}}, {{pairedCloudID, ""}}, {},
         {{"saveTranscriptionProviderCredential", {"app", pairedCloudID, "app-key"}},
          {"deleteTranscriptionProviderCredential", {pairedCloudID, "access-token"}}},
         AIProviderValidationState::notValidated(), true},
    };
    for (const auto variant : bothVariants)
        for (const auto& c : cases) {
            // The three draft maps below are replaced as a whole in each pass, so no case sees the
            // drafts of the one before it.
            SCOPED_TRACE(c.label);
            state()->setTranscriptionProviderAPIKeys(c.apiKeys);
            state()->setTranscriptionProviderAppIDs(c.appIDs);
            state()->setTranscriptionProviderAccessTokens(c.tokens);
            // An old message is planted so that an empty line after a pure removal proves the text
            // was cleared and not merely never written.
            state()->setTranscriptionProviderStatusMessages({{c.providerID, "earlier"}});
            // The log keeps growing over all cases and both variants, so only the calls after this
            // point belong to the current one.
            const std::size_t before = model().calls().size();
            procedure(variant).persistDraftTranscriptionCredentials(c.providerID);
            // The whole tail is compared, not just a count, so an extra recorded call or a swapped
            // order of the two slots fails the case.
            const std::vector<testing::Call> writes(model().calls().begin() + std::ptrdiff_t(before), model().calls().end());
            EXPECT_EQ(writes, c.writes);
            EXPECT_EQ(validation(c.providerID), c.expected);
            EXPECT_EQ(providerStatus(c.providerID), c.saved ? std::optional(localized("Transcription.CredentialSavedStatus")) : std::nullopt);
        }
}

// Fields are stored one after the other and the first error ends the run. The script would fail
// any save of a slot, so a count of exactly one shows that the token was not attempted after the
// app-key was refused.
TEST_F(TranscriptionProviderProcedureTest, AFirstFieldStoreErrorLeavesTheSecondUnwritten) {
    model().scripts.saveTranscriptionProviderCredential = AsyncScript<NoValue>::failing("The keychain is locked.");
    state()->setTranscriptionProviderAppIDs({{pairedCloudID, "app"}});
    state()->setTranscriptionProviderAccessTokens({{pairedCloudID, "tok"}});
    procedure(Variant::catalogue).persistDraftTranscriptionCredentials(pairedCloudID);
    EXPECT_EQ(callCount("saveTranscriptionProviderCredential"), 1u);
    EXPECT_EQ(callCount("deleteTranscriptionProviderCredential"), 0u);
    EXPECT_EQ(providerStatus(pairedCloudID), localizedFormat("Transcription.KeychainErrorFormat", {"The keychain is locked."}));
}

// The keychain may take as long as the person takes to answer its prompt: meanwhile the line says
// the credential is being saved, and afterwards whether it was; what was typed stays either way.
TEST_F(TranscriptionProviderProcedureTest, ASaveInFlightSaysSoAndItsOutcomeKeepsTheDraft) {
    // Both scripts are held, which keeps the save unfinished until the release; without that the
    // saving text would already be replaced when it is checked.
    const struct {
        const char* label;
        AsyncScript<NoValue> script;
        std::optional<std::string> status;
    } cases[] = {
        {"stored", AsyncScript<NoValue>{}.held(), localized("Transcription.CredentialSavedStatus")},
        {"the prompt dismissed", AsyncScript<NoValue>::failing("The keyring prompt was dismissed.").held(),
         localizedFormat("Transcription.KeychainErrorFormat", {"The keyring prompt was dismissed."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        model().scripts.saveTranscriptionProviderAPIKey = c.script;
        state()->setTranscriptionProviderAPIKeys({{apiKeyCloudID, " sk-typed "}});
        procedure(Variant::catalogue).persistDraftTranscriptionCredentials(apiKeyCloudID);
        EXPECT_EQ(providerStatus(apiKeyCloudID), localized("Transcription.SavingCredentialStatus"));
        ASSERT_TRUE(model().held().release("saveTranscriptionProviderAPIKey"));
        EXPECT_EQ(providerStatus(apiKeyCloudID), c.status);
        // The draft keeps the spaces around it: trimming applies to the value that is saved, not
        // to what stands in the field.
        EXPECT_EQ(state()->transcriptionProviderAPIKeys().at(apiKeyCloudID), " sk-typed ");
    }
}

// A check persists the drafts first, and with no key drafted that step is a delete. Holding the
// delete shows the order: the validating text is already up, while the model has not yet been
// asked to check.
TEST_F(TranscriptionProviderProcedureTest, ValidatingAnEmptyKeyShowsTheTextThenDeletesThenChecks) {
    for (const auto variant : bothVariants) {
        model().scripts.deleteTranscriptionProviderAPIKey = AsyncScript<NoValue>{}.held();
        // Taken inside the loop because the second variant starts with the first one's check
        // already in the log.
        const std::size_t checks = callCount("validateTranscriptionProvider");
        procedure(variant).validateTranscriptionProvider(apiKeyCloudID);
        EXPECT_EQ(providerStatus(apiKeyCloudID), localized("Transcription.ValidatingKeyStatus"));
        EXPECT_EQ(callCount("validateTranscriptionProvider"), checks);
        // Only later calls see the new script; the delete already waiting is still finished by the
        // release on the next line.
        model().scripts.deleteTranscriptionProviderAPIKey = {};
        ASSERT_TRUE(model().held().release("deleteTranscriptionProviderAPIKey"));
        // The check must be the last recorded call, so nothing is written to the model after it.
        EXPECT_EQ(model().calls().back(), (testing::Call{"validateTranscriptionProvider", {apiKeyCloudID}}));
        EXPECT_EQ(providerStatus(apiKeyCloudID), localized("Shared.ReadyStatus"));
        EXPECT_EQ(fields_->transientVerifiedProviderID(), apiKeyCloudID);
        // Moves the test scheduler just past the two seconds for which the verified look is kept;
        // no real time passes.
        scheduler_.advance(platform::Duration(2.1));
        EXPECT_EQ(fields_->transientVerifiedProviderID(), std::nullopt);
    }
}

// Each successful check marks its provider as verified and starts a two-second timer. A timer may
// clear the mark only while it still belongs to its own check, otherwise an earlier provider's
// timer would cut short the look of a later one.
TEST_F(TranscriptionProviderProcedureTest, TheVerifiedLookLastsTwoSecondsAndBelongsToTheNewestCheck) {
    const auto recognition = procedure(Variant::recognitionModels);
    state()->setTranscriptionProviderAPIKeys({{apiKeyCloudID, "sk"}});
    state()->setTranscriptionProviderAppIDs({{pairedCloudID, "app"}});
    recognition.validateTranscriptionProvider(apiKeyCloudID);
    // Still inside the two seconds, so the mark must be there; this also makes sure that the edit
    // below has something to clear.
    scheduler_.advance(platform::Duration(1.9));
    EXPECT_EQ(fields_->transientVerifiedProviderID(), apiKeyCloudID);
    // An edit clears it at once.
    recognition.markCloudProviderConfigurationChanged(apiKeyCloudID);
    EXPECT_EQ(fields_->transientVerifiedProviderID(), std::nullopt);

    // Counting from this check, the second provider is checked at 1.0 s, so the timers are due at
    // 2.0 s and 3.0 s. The look is read at 2.5 s, between the two, and again at 3.1 s, after both.
    recognition.validateTranscriptionProvider(apiKeyCloudID);
    scheduler_.advance(platform::Duration(1));
    recognition.validateTranscriptionProvider(pairedCloudID);
    EXPECT_EQ(fields_->transientVerifiedProviderID(), pairedCloudID);
    scheduler_.advance(platform::Duration(1.5));  // the first provider's timer has fired
    EXPECT_EQ(fields_->transientVerifiedProviderID(), pairedCloudID);
    scheduler_.advance(platform::Duration(0.6));
    EXPECT_EQ(fields_->transientVerifiedProviderID(), std::nullopt);
}

// A check stores the drafts first: drafts the keychain refused are not checked, and the line says
// they were not saved, in the words of a save, not of a check.
TEST_F(TranscriptionProviderProcedureTest, AFailedCheckShowsTheStateOrTheErrorWhenLeftUnchecked) {
    struct Case {
        const char* label;
        // Chooses which of the two steps fails; the check itself is scripted to fail in both
        // cases, so a store error must win by ending the run earlier.
        bool storeFails;
        std::string expected;
    };
    const Case cases[] = {
        {"the model's check fails", false, settingsDisplayName(AIProviderValidationState::failed("401 Unauthorized"))},
        {"the drafts cannot be stored", true, localizedFormat("Transcription.KeychainErrorFormat", {"The keyring's prompt was dismissed."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        model().scripts.saveTranscriptionProviderAPIKey =
            c.storeFails ? AsyncScript<NoValue>::failing("The keyring's prompt was dismissed.") : AsyncScript<NoValue>{};
        model().scripts.validateTranscriptionProvider = AsyncScript<NoValue>::failing("401 Unauthorized");
        // The draft is keyed by a literal id while the check below uses apiKeyCloudID, so the
        // fixture row has to carry this same id. Otherwise the key would count as absent, a delete
        // would run instead of the save, and the failing save script would not come into play.
        state()->setTranscriptionProviderAPIKeys({{"openai-transcription", "sk"}});
        auto settings = model().sonatraSettings();
        // Removes the failed state left by the first case, so the second one starts unchecked and
        // its line can only come from the store error.
        settings.transcriptionProviderValidationStates.erase(apiKeyCloudID);
        model().setSonatraSettings(settings);
        const std::size_t checks = callCount("validateTranscriptionProvider");
        procedure(Variant::catalogue).validateTranscriptionProvider(apiKeyCloudID);
        EXPECT_EQ(providerStatus(apiKeyCloudID), c.expected);
        // One more check when the drafts were stored, none when the store refused them.
        EXPECT_EQ(callCount("validateTranscriptionProvider"), checks + (c.storeFails ? 0 : 1));
        EXPECT_EQ(fields_->transientVerifiedProviderID(), std::nullopt);
    }
}

// A refused selection leaves the current provider alone and explains itself on the model's line.
// Whether this build can run the model is decided before whether it is installed: MLX gives the
// unsupported text in both of its cases, not the request to install it.
TEST_F(TranscriptionProviderProcedureTest, SelectionIsRefusedForModelsNotInstalledOrNotRunnable) {
    const auto mlx = SpeechFixture::row(SpeechFixture::mlx);
    const auto unknown = SpeechFixture::row(SpeechFixture::unknownFormat);
    struct Case {
        const char* label;
        keelbase::TranscriptionProviderDescriptor provider;
        // Without hasState the model gets no entry at all, and the other two flags are then not
        // used.
        bool hasState, downloaded, downloading;
        bool unsupported;
    };
    const Case cases[] = {
        {"no state", SpeechFixture::row(SpeechFixture::whisperCpp), false, false, false, false},
        {"still downloading", SpeechFixture::row(SpeechFixture::whisperCpp), true, false, true, false},
        {"MLX, installed", mlx, true, true, false, true},
        {"MLX, not installed", mlx, false, false, false, true},
        {"unknown format, installed", unknown, true, true, false, true},
    };
    for (const auto variant : bothVariants)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            // Every provider in the table must be a local one, because localModel() is
            // dereferenced here without a check.
            const std::string modelID = c.provider.backend.localModel()->id;
            // States set by earlier cases would otherwise remain, and "no state" would find the
            // entry of an earlier pass.
            model().update([](auto& live) { live.localModelStates.clear(); });
            if (c.hasState) setState(modelID, c.downloaded, c.downloading);
            // Starting from a different provider makes a wrongly accepted selection visible.
            select(apiKeyCloudID);
            procedure(variant).selectTranscriptionProvider(c.provider);
            EXPECT_EQ(selected(), apiKeyCloudID);
            EXPECT_EQ(localStatus(modelID), c.unsupported ? c.provider.backend.localModel()->unsupportedInCurrentBuildMessage() : installFirstText(variant));
            // The refusal comes before the memory question. The count is absolute, so it covers
            // all passes so far.
            EXPECT_EQ(callCount("localTranscriptionModelMemoryAssessment"), 0u);
        }
}

// When memory is short, selecting only raises the warning; the selection and the clearing of the
// model's line wait for the answer. A refusal leaves both as they were, which the planted
// "earlier" text makes visible.
TEST_F(TranscriptionProviderProcedureTest, ALocalSelectionWaitsForTheMemoryWarning) {
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        select(apiKeyCloudID);
        setState(whisperModel, true);
        state()->setLocalModelStatusMessages({{whisperModel, "earlier"}});
        assessTooLittle();
        procedure(Variant::catalogue).selectTranscriptionProvider(SpeechFixture::row(SpeechFixture::whisperCpp));
        // Asserted, not just expected, because the next line dereferences the warning.
        ASSERT_TRUE(coordinator_->warning());
        EXPECT_EQ(coordinator_->warning()->modelName, SpeechFixture::row(SpeechFixture::whisperCpp).name);
        coordinator_->resolve(accepted);
        EXPECT_EQ(selected(), accepted ? whisperID : apiKeyCloudID);
        EXPECT_EQ(localStatus(whisperModel), accepted ? std::nullopt : std::optional<std::string>("earlier"));
    }
}

// A cloud provider has no local model to wait for, so the selection is complete when the call
// returns and the old "Ready" text is gone with it.
TEST_F(TranscriptionProviderProcedureTest, ACloudSelectionAppliesAtOnceAndClearsItsLine) {
    state()->setTranscriptionProviderStatusMessages({{apiKeyCloudID, "Ready"}});
    procedure(Variant::recognitionModels).selectTranscriptionProvider(SpeechFixture::row(SpeechFixture::apiKeyCloud));
    EXPECT_EQ(selected(), apiKeyCloudID);
    EXPECT_EQ(providerStatus(apiKeyCloudID), std::nullopt);
}

TEST_F(TranscriptionProviderProcedureTest, WithoutItsPageARequestThatNeedsTheAlertIsAnsweredNo) {
    select(apiKeyCloudID);
    setState(whisperModel, true);
    assessTooLittle();
    // Built while the fields still exist, since the helper passes their address; they are
    // destroyed on the next line to stand for a closed page.
    const auto detached = procedure(Variant::catalogue);
    fields_.reset();
    detached.selectTranscriptionProvider(SpeechFixture::row(SpeechFixture::whisperCpp));
    // The coordinator is still alive, so it is the missing page alone that turns the request into
    // a no instead of leaving a warning that nobody can answer.
    EXPECT_FALSE(coordinator_->warning());
    EXPECT_EQ(selected(), apiKeyCloudID);
    // With enough memory no alert is needed, and the same procedure selects the model even without
    // its page.
    assessPlenty();
    detached.selectTranscriptionProvider(SpeechFixture::row(SpeechFixture::whisperCpp));
    EXPECT_EQ(selected(), whisperID);
}

// An install shows a starting text and marks the model as installing until it ends. Success
// selects the model and so clears the line, a failure leaves the error text as it came, and a
// cancellation leaves no text. The catalogue variant refreshes the model states once for every
// outcome, the recognition variant not at all.
TEST_F(TranscriptionProviderProcedureTest, InstallStatusesPerPage) {
    struct Case {
        const char* label;
        Variant variant;
        AsyncScript<NoValue> install;
        std::optional<std::string> started, ended;
        bool selects;
        std::size_t refreshes;
    };
    const Case cases[] = {
        {"recognition, success", Variant::recognitionModels, {}, localized("Transcription.DownloadingStatus"), std::nullopt, true, 0},
        {"catalogue, success", Variant::catalogue, {}, localized("ModelDownloader.ConnectingStatus"), std::nullopt, true, 1},
        {"recognition, failure", Variant::recognitionModels, AsyncScript<NoValue>::failing("Disk full."), localized("Transcription.DownloadingStatus"),
         "Disk full.", false, 0},
        {"catalogue, failure", Variant::catalogue, AsyncScript<NoValue>::failing("Disk full."), localized("ModelDownloader.ConnectingStatus"), "Disk full.",
         false, 1},
        {"catalogue, cancellation", Variant::catalogue, AsyncScript<NoValue>::cancelling(), localized("ModelDownloader.ConnectingStatus"), std::nullopt,
         false, 1},
        {"recognition, cancellation", Variant::recognitionModels, AsyncScript<NoValue>::cancelling(), localized("Transcription.DownloadingStatus"),
         std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        select(apiKeyCloudID);
        // With enough memory the selection that follows a successful install passes without a
        // warning to answer.
        assessPlenty();
        // Held in every case so that the starting text and the installing mark can be read before
        // the outcome arrives.
        model().scripts.installLocalTranscriptionModel = c.install.held();
        const std::size_t refreshes = callCount("refreshLocalTranscriptionModelStates");
        procedure(c.variant).installLocalTranscriptionModel(whisperModel);
        EXPECT_EQ(localStatus(whisperModel), c.started);
        EXPECT_TRUE(state()->installingLocalModelIDs().contains(whisperModel));
        ASSERT_TRUE(model().held().release("installLocalTranscriptionModel"));
        EXPECT_EQ(localStatus(whisperModel), c.ended);
        EXPECT_FALSE(state()->installingLocalModelIDs().contains(whisperModel));
        EXPECT_EQ(selected(), c.selects ? whisperID : apiKeyCloudID);
        EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates") - refreshes, c.refreshes);
    }
}

// After an install the text says installed until the selection that follows has gone through,
// because it is the selection that clears the line.
TEST_F(TranscriptionProviderProcedureTest, TheInstalledTextStaysUntilTheSelectionAndAModelOutsideTheCatalogueSelectsNothing) {
    select(apiKeyCloudID);
    // The install itself is not held and ends within the call; holding the memory assessment stops
    // the routine exactly between installed and selected.
    model().scripts.localTranscriptionModelMemoryAssessment = AsyncScript<std::optional<keelbase::LocalModelMemoryAssessment>>{}.held();
    const auto recognition = procedure(Variant::recognitionModels);
    recognition.installLocalTranscriptionModel(whisperModel);
    EXPECT_EQ(localStatus(whisperModel), localized("Transcription.InstalledStatus"));
    model().held().release("localTranscriptionModelMemoryAssessment");
    EXPECT_EQ(selected(), whisperID);
    EXPECT_EQ(localStatus(whisperModel), std::nullopt);

    // The assessment answers at once again. Were it still held, an unchanged selection below could
    // just mean a selection that was waiting.
    model().scripts.localTranscriptionModelMemoryAssessment = {};
    // No catalogue row has this model, so there is no provider to select: the installed text stays
    // and the earlier selection is kept.
    recognition.installLocalTranscriptionModel("not-in-the-catalogue");
    EXPECT_EQ(localStatus("not-in-the-catalogue"), localized("Transcription.InstalledStatus"));
    EXPECT_EQ(selected(), whisperID);
}

// The two variants part in the call log: after a cancelled install the catalogue variant refreshes
// the model states, while for the recognition variant the cancel is the last call.
TEST_F(TranscriptionProviderProcedureTest, CancellingShowsItsTextOnlyOnTheRecognitionPage) {
    for (const auto variant : bothVariants) {
        // The install has to be still running when it is cancelled, hence the hold.
        model().scripts.installLocalTranscriptionModel = AsyncScript<NoValue>{}.held();
        const auto routines = procedure(variant);
        routines.installLocalTranscriptionModel(whisperModel);
        routines.cancelLocalTranscriptionModelInstall(whisperModel);
        EXPECT_EQ(model().calls().back().name, variant == Variant::catalogue ? "refreshLocalTranscriptionModelStates" : "cancelLocalTranscriptionModelInstall");
        // The fake ends the install as soon as it is cancelled, which takes the text away on both pages.
        EXPECT_EQ(localStatus(whisperModel), std::nullopt);
        EXPECT_FALSE(state()->installingLocalModelIDs().contains(whisperModel));
    }
}

// Deleting the model in use makes the routine look for another local model that is installed and
// can run in this build, and that choice goes through the memory check like one made by the user.
// If there is none, or the warning is refused, the selection stays on the deleted model's
// provider.
TEST_F(TranscriptionProviderProcedureTest, DeletingTheActiveModelSelectsAnotherInstalledModelThroughTheMemoryCheck) {
    // Cloud rows first: they are never chosen for the user.
    auto rows = SpeechFixture::rows();
    // A copy of the whisper row serves as the second runnable model. The provider id and the model
    // id both have to change, or it would share its selection and install state with the deleted
    // one.
    auto second = rows[SpeechFixture::whisperCpp];
    second.id = "openai-whisper-tiny";
    auto secondModel = *second.backend.localModel();
    secondModel.id = "tiny-model";
    // secondModel is a copy, so the changed id takes effect only once the backend is built again
    // from it.
    second.backend = keelbase::TranscriptionProviderBackend::local(secondModel);
    // The wanted row stands last, so the search has to pass over the cloud rows, the deleted model
    // and two installed models that cannot run before it gets there.
    SpeechFixture::Catalogue cloudFirst = {rows[SpeechFixture::apiKeyCloud], rows[SpeechFixture::twoFieldCloud], rows[SpeechFixture::whisperCpp],
                                           rows[SpeechFixture::mlx], rows[SpeechFixture::systemRecognizer], second};
    const auto catalogue = std::make_shared<const SpeechFixture::Catalogue>(cloudFirst);
    struct Case {
        const char* label;
        bool secondInstalled;
        // Empty means that memory is plentiful and no warning is expected; otherwise memory is
        // short and this is the answer given.
        std::optional<bool> warningAnswer;
        std::string expectedSelection;
        std::optional<std::string> deletedStatus;
    };
    const Case cases[] = {
        {"another installed model", true, std::nullopt, "openai-whisper-tiny", std::nullopt},
        {"another model, warning refused", true, false, whisperID, std::nullopt},
        {"another model, warning accepted", true, true, "openai-whisper-tiny", std::nullopt},
        {"only models this build cannot run", false, std::nullopt, whisperID, localized("ModelDownloader.InstallBeforeSelectingStatus")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        select(whisperID);
        state()->setLocalModelStatusMessages({});
        setState(SpeechFixture::modelID(SpeechFixture::mlx), true);
        setState(SpeechFixture::modelID(SpeechFixture::systemRecognizer), true);
        setState("tiny-model", c.secondInstalled);
        // The deletion in the previous case took the model away, so it is marked as installed
        // again before each one.
        setState(whisperModel, true);
        if (c.warningAnswer)
            assessTooLittle();
        else
            assessPlenty();
        procedure(Variant::catalogue, catalogue).deleteLocalTranscriptionModel(whisperModel);
        // The warning is raised by the deletion above, so the answer can only be given after it.
        if (c.warningAnswer) coordinator_->resolve(*c.warningAnswer);
        EXPECT_EQ(selected(), c.expectedSelection);
        EXPECT_EQ(localStatus(whisperModel), c.deletedStatus);
        EXPECT_EQ(model().calls().back().name, "refreshLocalTranscriptionModelStates");
    }
}

// Only the deletion of the model in use touches the selection. The states are refreshed after a
// failed deletion too, once, while the error text stays on the line.
TEST_F(TranscriptionProviderProcedureTest, DeletingAnotherModelKeepsTheSelectionAndAFailureShowsItsText) {
    select(apiKeyCloudID);
    setState(whisperModel, true);
    procedure(Variant::catalogue).deleteLocalTranscriptionModel(whisperModel);
    EXPECT_EQ(selected(), apiKeyCloudID);
    EXPECT_EQ(localStatus(whisperModel), std::nullopt);

    model().scripts.deleteLocalTranscriptionModel = AsyncScript<NoValue>::failing("The folder is read-only.");
    const std::size_t refreshes = callCount("refreshLocalTranscriptionModelStates");
    procedure(Variant::catalogue).deleteLocalTranscriptionModel(whisperModel);
    EXPECT_EQ(localStatus(whisperModel), "The folder is read-only.");
    EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates"), refreshes + 1);
}

// The endpoint is an option value that may hold several types; anything but text reads just like a
// missing value, so a number or a list never appears in the field.
TEST_F(TranscriptionProviderProcedureTest, TheEndpointReadsOnlyTextAndStoresWhatIsTyped) {
    using Value = keelbase::TranscriptionProviderOptionValue;
    const auto provider = SpeechFixture::row(SpeechFixture::apiKeyCloud);
    const auto routines = procedure(Variant::catalogue);
    // Created once, before the loop, and read after each change: the binding has to look at the
    // current settings each time and not keep the value from its creation.
    const auto endpoint = routines.endpointBinding(provider);
    struct Case {
        const char* label;
        std::optional<Value> stored;
        std::string read;
    };
    const Case cases[] = {{"nothing", std::nullopt, ""},
                          {"a number", Value::number(3), ""},
                          {"a flag", Value::boolean(true), ""},
                          {"a list", Value::strings({"https://a"}), ""},
                          {"text", Value::string("https://speech.example.org"), "https://speech.example.org"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto settings = model().sonatraSettings();
        settings.updateConfiguration(provider.id, [&](auto& configuration) {
            // Erased first so that the "nothing" case really has no entry and no case reads the
            // value of the one before.
            configuration.optionValues.erase("endpoint");
            if (c.stored) configuration.optionValues["endpoint"] = *c.stored;
        });
        model().setSonatraSettings(settings);
        EXPECT_EQ(endpoint.get(), c.read);
    }
    auto settings = model().sonatraSettings();
    // A ready state is planted to show that writing through the binding also gives up an earlier
    // validation. No key is drafted in this test, and the provider falls back to not configured,
    // not to not validated.
    settings.transcriptionProviderValidationStates[provider.id] = AIProviderValidationState::ready(base::Date{1});
    model().setSonatraSettings(settings);
    endpoint.set("");
    EXPECT_EQ(model().sonatraSettings().configuration(provider).optionValues.at("endpoint"), Value::string(""));
    EXPECT_EQ(validation(provider.id), AIProviderValidationState::notConfigured());
}

// The catalogue variant remembers which cloud providers were already configured. A provider that
// becomes configured and is not in that set is opened and scrolled to, then added, so further
// edits of it leave the page where it is.
TEST_F(TranscriptionProviderProcedureTest, AFirstConfigurationOpensAndScrollsToTheRowOnce) {
    const auto catalogue = procedure(Variant::catalogue);
    // Sets the starting point before any key is drafted; a provider already known here would not
    // be opened later.
    catalogue.syncKnownConfiguredCloudProviders();
    EXPECT_TRUE(fields_->knownConfiguredCloudProviderIDs().empty());
    state()->setTranscriptionProviderAPIKeys({{apiKeyCloudID, "sk"}});
    catalogue.markCloudProviderConfigurationChanged(apiKeyCloudID);
    EXPECT_EQ(fields_->expandedProviderID(), apiKeyCloudID);
    EXPECT_EQ(fields_->scrollTargetProviderID(), apiKeyCloudID);
    EXPECT_EQ(fields_->knownConfiguredCloudProviderIDs(), (std::set<std::string>{apiKeyCloudID}));
    EXPECT_EQ(validation(apiKeyCloudID), AIProviderValidationState::notValidated());

    // Clears both targets as if the user had closed the row, so that a second opening by the next
    // edit would show.
    fields_->setExpandedProviderID(std::nullopt);
    fields_->setScrollTargetProviderID(std::nullopt);
    catalogue.markCloudProviderConfigurationChanged(apiKeyCloudID);
    EXPECT_EQ(fields_->expandedProviderID(), std::nullopt);
    EXPECT_EQ(fields_->scrollTargetProviderID(), std::nullopt);

    // The recognition page's variant only resets the state.
    procedure(Variant::recognitionModels).markCloudProviderConfigurationChanged(pairedCloudID);
    // No app-key was drafted for this provider, so the reset ends at not configured, and no row is
    // opened.
    EXPECT_EQ(validation(pairedCloudID), AIProviderValidationState::notConfigured());
    EXPECT_EQ(fields_->expandedProviderID(), std::nullopt);
}

}  // namespace
}  // namespace sonatrasettings
