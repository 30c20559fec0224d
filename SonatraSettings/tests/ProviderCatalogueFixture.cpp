/*
 * Builds the catalogue rows that provider tests draw from, each with fixed values so that
 * expectations can be written out. Two file-local helpers fill in what local and cloud rows have
 * in common; the public functions choose the model's format and sources or the credential fields,
 * and adjust the finished row where it differs. Each call returns a new row by value, so a test
 * may change its copy freely.
 */
#include "ProviderCatalogueFixture.h"

namespace sonatrasettings::testing {

using namespace keelbase;

// The parse result is dereferenced unchecked, so the text must be a valid URL; it is meant for
// literals written in tests.
base::URL ProviderCatalogueFixture::url(const char* text) { return *base::URL::parse(text); }

namespace {

TranscriptionProviderDescriptor localRow(std::string id, std::string name, LocalTranscriptionModelDescriptor model) {
    TranscriptionProviderDescriptor row;
    row.id = std::move(id);
    row.name = std::move(name);
    row.description = "A model that runs on this computer.";
    row.supportedLanguages = {"auto", "en", "de"};
    // Any id the caller set on the model is replaced by one derived from the row, so "core-large"
    // gets the model "core-large-model". It reads row.id because the parameter id has already been
    // moved from.
    model.id = row.id + "-model";
    row.backend = TranscriptionProviderBackend::local(std::move(model));
    return row;
}

TranscriptionProviderDescriptor cloudRow(std::string id, std::string name, std::vector<CloudTranscriptionCredentialField> fields) {
    TranscriptionProviderDescriptor row;
    row.id = std::move(id);
    row.name = std::move(name);
    row.description = "A speech service on the internet.";
    row.supportedLanguages = {"en", "de", "fr"};
    row.supportsRealtime = true;
    CloudTranscriptionProviderDescriptor cloud;
    cloud.baseURL = ProviderCatalogueFixture::url("https://api.example.com/v1");
    cloud.realtimeBaseURL = ProviderCatalogueFixture::url("wss://stream.example.com/v1");
    cloud.defaultBatchModel = "base-1";
    cloud.defaultRealtimeModel = "live-1";
    cloud.batchModelOptions = {{"base-1", "Base"}, {"large-2", "Large"}};
    // "base-1" is offered on both routes under different labels, so a lookup by id has to know
    // which of the two lists it is for.
    cloud.realtimeModelOptions = {{"live-1", "Live"}, {"base-1", "Base (live)"}};
    cloud.credentialFields = std::move(fields);
    row.backend = TranscriptionProviderBackend::cloud(std::move(cloud));
    row.availableOptions = {{"endpoint", "Endpoint", "", TranscriptionProviderOptionType::text(), std::nullopt}};
    return row;
}

}  // namespace

TranscriptionProviderDescriptor ProviderCatalogueFixture::whisperCppModel() {
    LocalTranscriptionModelDescriptor model;
    model.artifactFormat = LocalTranscriptionArtifactFormat::whisperCppModel;
    model.downloadURL = url("https://models.example.com/ggml-small.bin");
    model.referenceURL = url("https://models.example.com/small");
    model.sizeMB = 466;
    // The model is moved into the helper and must not be used after this line; what is special to
    // this row is set on the result.
    auto row = localRow("openai-whisper-small", "Whisper Small", std::move(model));
    row.supportsTranslation = true;
    return row;
}

TranscriptionProviderDescriptor ProviderCatalogueFixture::mlxModel() {
    LocalTranscriptionModelDescriptor model;
    model.artifactFormat = LocalTranscriptionArtifactFormat::mlxCheckpointDirectory;
    // The repository id is the only source given: both URLs stay unset.
    model.mlxRepositoryID = "mlx-community/core-large";
    model.sizeMB = 1500;
    return localRow("core-large", "Core Large", std::move(model));
}

TranscriptionProviderDescriptor ProviderCatalogueFixture::managedWhisperModel() {
    LocalTranscriptionModelDescriptor model;
    model.artifactFormat = LocalTranscriptionArtifactFormat::coreWhisperManaged;
    // The one local row here that sets an engine type; it names a model variant where others give
    // a URL or a repository.
    model.engineType = LocalTranscriptionEngineType::coreWhisper;
    model.coreWhisperModelVariant = "base";
    model.sizeMB = 150;
    return localRow("openai-whisper-base", "Whisper Base", std::move(model));
}

TranscriptionProviderDescriptor ProviderCatalogueFixture::unknownFormatModel() {
    LocalTranscriptionModelDescriptor model;
    model.artifactFormat = LocalTranscriptionArtifactFormat::unknown;
    // Has a URL in spite of its unknown format, so a view cannot take a URL alone as a sign that
    // the model can be used.
    model.downloadURL = url("https://models.example.com/strange.bin");
    model.sizeMB = 120;
    return localRow("strange-model", "Strange Model", std::move(model));
}

TranscriptionProviderDescriptor ProviderCatalogueFixture::systemRecognizer() {
    LocalTranscriptionModelDescriptor model;
    model.artifactFormat = LocalTranscriptionArtifactFormat::systemSpeech;
    auto row = localRow("system-speech", "System Recogniser", std::move(model));
    // Replaces the helper's three languages, "auto" among them, with English alone.
    row.supportedLanguages = {"en"};
    return row;
}

// An empty field list stands for a provider with one API key.
TranscriptionProviderDescriptor ProviderCatalogueFixture::apiKeyCloudProvider() { return cloudRow("openai-transcription", "Keyed Speech", {}); }

TranscriptionProviderDescriptor ProviderCatalogueFixture::twoFieldCloudProvider() {
    // Only the second field has the last flag set; the three-field row likewise sets it on its
    // middle field, the token.
    return cloudRow("stepfun-asr", "Paired Speech", {{"app_key", "App key", "Your app key", false}, {"access_token", "Access token", "Your token", true}});
}

TranscriptionProviderDescriptor ProviderCatalogueFixture::threeFieldCloudProvider() {
    return cloudRow("aliyun-bailian-asr", "Tripled Speech",
                    {{"app_id", "App ID", "Application", false}, {"token", "Token", "Token", true}, {"cluster", "Cluster", "Cluster", false}});
}

}  // namespace sonatrasettings::testing
