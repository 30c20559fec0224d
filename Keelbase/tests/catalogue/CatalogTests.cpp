/*
 * Pins the built-in catalogue of transcription providers: its language lists, the order of its
 * rows and the fields of chosen rows. A wide pass checks rules that hold across the rows, and
 * table-driven tests then compare on-device and cloud rows field by field. Several tests address
 * rows by index, so inserting or moving a row means updating the index ranges here as well as the
 * expected values. The last test reads the catalogue from several threads and expects one shared
 * array.
 */
#include "CatalogRows.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/catalogue/TranscriptionProviderCatalog.h>
#include <keelbase/languages/ASRLanguageCapabilityResolver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace keelbase;
using Engine = LocalTranscriptionEngineType;
using Format = LocalTranscriptionArtifactFormat;

using catalog_test::row;
using catalog_test::rows;

// The id must belong to an on-device row, because the pointer from localModel() is dereferenced
// without a check. An unknown id throws earlier, inside row(). The reference points into the
// shared catalogue, so callers may hold it for the whole test.
const LocalTranscriptionModelDescriptor& modelOf(const std::string& id) { return *row(id).backend.localModel(); }
// The counterpart for cloud rows, with the same demand: an on-device id would leave no provider to
// dereference.
const CloudTranscriptionProviderDescriptor& serviceOf(const std::string& id) { return *row(id).backend.cloudProvider(); }

// Keeps the order of the row, so comparing the result also pins the order of the options. Later
// checks that pick an option by position rely on that.
std::vector<std::string> optionIDs(const TranscriptionProviderDescriptor& r) {
    std::vector<std::string> ids;
    for (const auto& option : r.availableOptions) ids.push_back(option.id);
    return ids;
}

// Builds the list a row is expected to have when it offers automatic detection plus a shared
// language list. With the 102 Whisper codes this gives 103 entries, the count that recurs in the
// cloud table.
std::vector<std::string> withAuto(const std::vector<std::string>& codes) {
    std::vector<std::string> list{"auto"};
    list.insert(list.end(), codes.begin(), codes.end());
    return list;
}

TEST(CatalogTest, LanguageLists) {
    const auto& whisper = SonatraDefaults::whisperLanguages();
    const auto& parakeet = SonatraDefaults::parakeetV3Languages();
    // Stops the test on a wrong size, since the next check steps four places into the list and
    // would run past the end of a shorter one.
    ASSERT_EQ(whisper.size(), 102u);
    EXPECT_EQ(std::vector<std::string>(whisper.begin(), whisper.begin() + 4), (std::vector<std::string>{"en", "zh", "zh-Hans", "zh-Hant"}));
    EXPECT_EQ(whisper.back(), "yue");
    // A set drops repeats, so an equal size proves that no code is listed twice.
    EXPECT_EQ(std::set<std::string>(whisper.begin(), whisper.end()).size(), 102u);
    // The shared list must not hold "auto" itself, or a list built by withAuto would have it
    // twice.
    EXPECT_EQ(std::count(whisper.begin(), whisper.end(), "auto"), 0);
    ASSERT_EQ(parakeet.size(), 25u);
    EXPECT_EQ(parakeet.front(), "bg");
    EXPECT_EQ(parakeet.back(), "uk");
}

TEST(CatalogTest, InvariantsOverAllRows) {
    // An assertion and not an expectation, because the checkpoints below index rows up to 68.
    ASSERT_EQ(rows().size(), 69u);
    // Marks the edges of the blocks that index ranges rely on: the system recogniser at 0,
    // on-device rows up to 31, cloud rows from 32 to 45, and on-device rows again from 46 to 68.
    // If a row is inserted, these entries show where the shift begins.
    const std::pair<std::size_t, const char*> checkpoints[] = {
        {0, "apple-speech"},          {1, "openai-whisper-tiny"},
        {31, "parakeet-rnnt-1.1b"},   {32, "openai-transcription"},
        {44, "stepfun-asr"},          {45, "cantorel-local-server"},
        {46, "cantorel-qwen3-asr-0.6b-mlx-4bit"}, {68, "cantorel-omnilingual-7b-mlx-8bit"},
    };
    for (const auto& [index, id] : checkpoints) EXPECT_EQ(rows()[index].id, id) << index;

    std::set<std::string> ids;
    std::set<std::string> recommended;
    for (std::size_t index = 0; index < rows().size(); ++index) {
        const auto& r = rows()[index];
        SCOPED_TRACE(r.id);
        // insert() reports false in its second member when the id was already there.
        EXPECT_TRUE(ids.insert(r.id).second) << "duplicate id";
        if (r.isRecommended) recommended.insert(r.id);
        // Fourteen rows in all: the thirteen hosted services from 32 to 44 and the local server at
        // 45, which counts as cloud although its address is on the same machine.
        const bool cloudIndex = index >= 32 && index <= 45;
        EXPECT_EQ(r.kind() == TranscriptionModelKind::cloud, cloudIndex);

        // Started afresh for each row, since option ids must be unique within a row but are shared
        // between rows.
        std::set<std::string> optionIDSet;
        for (const auto& option : r.availableOptions) EXPECT_TRUE(optionIDSet.insert(option.id).second) << option.id;

        if (const auto* model = r.backend.localModel()) {
            // The row and its model both carry these values, so an edit to one copy without the
            // other fails here.
            EXPECT_EQ(model->name, r.name);
            EXPECT_EQ(model->description, r.description);
            EXPECT_EQ(model->supportedLanguages, r.supportedLanguages);
            EXPECT_EQ(model->supportsTranslation, r.supportsTranslation);
            EXPECT_FALSE(model->isCustom);
            // Compares two truth values, so it demands a difference as well as a match: the
            // sensevoice row must have a model with another id, and the ids must be equal in the
            // other on-device rows.
            EXPECT_EQ(model->id == r.id, r.id != "sensevoice");
            // Needed before the dereference on the next line. A failure here leaves the whole
            // test, so later rows are not examined in that run.
            ASSERT_TRUE(model->referenceURL.has_value());
            EXPECT_TRUE(base::URL::parse(model->referenceURL->absoluteString()).has_value());
            EXPECT_TRUE(r.supportsRealtime);
            EXPECT_FALSE(model->downloadURL.has_value());
            // Row 0 also has neither a Whisper variant nor a repository, so the either-or checks
            // below would fail for it.
            if (index == 0) continue;  // the system recogniser has no files of its own
            EXPECT_TRUE(model->isDirectory);
            // Rows 1 to 6 name a Whisper variant, have no repository and can translate; the other
            // on-device rows are the reverse. Engine names do not decide this:
            // cantorel-whisper-large-v3-turbo-coreml lies outside the range, so it must have a
            // repository and no translation.
            const bool whisper = index >= 1 && index <= 6;
            EXPECT_EQ(model->coreWhisperModelVariant.has_value(), whisper);
            EXPECT_EQ(model->mlxRepositoryID.has_value(), !whisper);
            EXPECT_EQ(r.supportsTranslation, whisper);
        } else {
            // The row is not on-device here, so the provider pointer is expected to be set.
            const auto& service = *r.backend.cloudProvider();
            // Loops over pointers to the optional addresses, which avoids copying them. An absent
            // address is allowed and skipped, but a present one must survive being written as text
            // and parsed again.
            for (const auto* address : {&service.baseURL, &service.realtimeBaseURL, &service.apiKeyURL, &service.consoleURL})
                if (*address) {
                    EXPECT_TRUE(base::URL::parse((*address)->absoluteString()).has_value()) << (*address)->absoluteString();
                }
            EXPECT_FALSE(r.isRecommended);
        }
    }
    // Comparing whole sets catches an extra recommendation as well as a missing one.
    EXPECT_EQ(recommended, (std::set<std::string>{"apple-speech", "openai-whisper-base", "qwen3-asr-0.6b-4bit", "parakeet-tdt-0.6b-v3"}));
    // This is the id of the model inside the sensevoice row, and lookup goes by row id alone, so
    // it must not be found.
    EXPECT_THROW(row("sensevoice-small"), std::runtime_error);
}

TEST(CatalogTest, SystemRecogniserRow) {
    const auto& r = row("apple-speech");
    const auto& m = modelOf("apple-speech");
    EXPECT_EQ(r.name, "System Speech (pocketsphinx)");
    EXPECT_EQ(r.description,
              "On-device, offline recognition of US English by pocketsphinx, installed with the system: nothing to download.");
    // The recogniser's one model: no automatic choice, so no detection badge and no other language.
    EXPECT_EQ(r.supportedLanguages, (std::vector<std::string>{"en-US"}));
    // Batch and realtime must give the same answer, so that the single language does not depend on
    // how the audio is sent.
    for (const auto transport : {ASRTranscriptionTransport::batch, ASRTranscriptionTransport::realtime})
        EXPECT_EQ(ASRLanguageCapabilityResolver::capability(r, transport, std::nullopt),
                  ASRLanguageInputCapability::singleLanguage(ASRAutomaticLanguageMode::unavailable()));
    // Grouping the flags in one vector makes a failure print all five together. The position tells
    // which flag differs, so both lists must keep the same order.
    EXPECT_EQ((std::vector<bool>{r.supportsTranslation, r.supportsRealtime, r.isRecommended, r.supportsDictionaryTerms,
                                 r.supportsDictionaryContext}),
              (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(optionIDs(r), (std::vector<std::string>{"language"}));
    EXPECT_EQ(m.filename, "apple-speech");
    EXPECT_EQ(m.sizeMB, 0);
    EXPECT_FALSE(m.isDirectory);
    // Absent and not zero: the megabyte field above holds 0, while the byte count has no value at
    // all.
    EXPECT_EQ(m.downloadSizeBytes, std::nullopt);
    EXPECT_EQ(m.mlxRepositoryID, std::nullopt);
    EXPECT_EQ(m.coreWhisperModelVariant, std::nullopt);
    EXPECT_EQ(m.engineType, Engine::appleSpeech);
    EXPECT_EQ(m.artifactFormat, Format::systemSpeech);
    // Exact equality is sound for these doubles as long as the catalogue holds the same literal
    // and does no arithmetic on it.
    EXPECT_EQ(m.accuracyScore, 0.84);
    EXPECT_EQ(m.speedScore, 0.9);
}

TEST(CatalogTest, OnDeviceRowsFieldByField) {
    // The row id and model id are separate because sensevoice uses two. The optional members tell
    // "not given" from an empty or zero value, and the comparison keeps that difference.
    struct Case {
        const char* rowID;
        const char* modelID;
        const char* filename;
        Engine engine;
        Format format;
        std::int64_t sizeMB;
        std::optional<std::int64_t> downloadSizeBytes;
        double accuracy;
        double speed;
        std::optional<std::string> variant;
        std::optional<std::string> repository;
        const char* reference;
        std::vector<std::string> languages;
        std::vector<bool> flags;  // translation, recommended, dictionary terms, dictionary context
        std::vector<std::string> options;
    };
    // Order is part of the expectation. listA and listD hold the same seven codes, but listD puts
    // Chinese before English, so the two cannot be swapped.
    const std::vector<std::string> listA{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "yue"};
    const std::vector<std::string> listB{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "yue", "de", "fr", "es"};
    const std::vector<std::string> listD{"auto", "zh-Hans", "zh-Hant", "en", "ja", "ko", "yue"};
    // Forty entries counting "auto", used for the Nemotron streaming row.
    const std::vector<std::string> listL{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "de", "fr", "es", "it",
                                         "pt",   "ru", "tr",      "ar",      "hi", "vi", "th", "id", "ms", "nl",
                                         "pl",   "uk", "cs",      "el",      "fi", "sv", "da", "no", "ro", "hu",
                                         "bg",   "hr", "sk",      "sl",      "lt", "lv", "et", "he", "fa", "ta"};
    // Where a row has both sizes, the megabyte figure is the byte count divided by 1,000,000 and
    // rounded up. For parakeet-tdt-0.6b-v3, 2509044141 bytes is 2509.04 and so becomes 2510, where
    // rounding to the nearest would give 2509. Keep to this when a byte count changes. The
    // language lists need not begin with "auto": the cohere-transcribe row and the rows using
    // shared lists have none.
    const Case cases[] = {
        {"openai-whisper-large-v3-turbo", "openai-whisper-large-v3-turbo", "openai_whisper-large-v3_turbo", Engine::coreWhisper,
         Format::coreWhisperManaged, 1549, std::nullopt, 0.88, 0.7, "large-v3_turbo", std::nullopt,
         "https://huggingface.co/ggerganov/whisper.cpp", SonatraDefaults::whisperLanguages(), {true, false, true, true},
         {"language", "translate_to_english", "accuracy_first"}},
        {"openai-whisper-medium", "openai-whisper-medium", "openai_whisper-medium", Engine::coreWhisper, Format::coreWhisperManaged, 1530,
         1529654233, 0.9, 0.48, "medium", std::nullopt, "https://huggingface.co/ggerganov/whisper.cpp", listA,
         {true, false, true, true}, {"language", "translate_to_english", "accuracy_first"}},
        {"qwen3-asr-0.6b-4bit", "qwen3-asr-0.6b-4bit", "qwen3-asr-0.6b-4bit", Engine::qwen3ASR, Format::mlxCheckpointDirectory, 713,
         712781279, 0.84, 0.82, std::nullopt, "mlx-community/Qwen3-ASR-0.6B-4bit", "https://huggingface.co/Qwen/Qwen3-ASR-0.6B", listB,
         {false, true, true, true}, {"language", "accuracy_first", "recognition_context"}},
        {"voxtral-realtime-mini-4b-6bit", "voxtral-realtime-mini-4b-6bit", "voxtral-realtime-mini-4b-6bit", Engine::voxtral,
         Format::mlxCheckpointDirectory, 3625, 3624337564, 0.89, 0.68, std::nullopt, "mlx-community/Voxtral-Mini-4B-Realtime-6bit",
         "https://huggingface.co/mistralai/Voxtral-Mini-4B-Realtime-2602",
         {"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "de", "fr", "es"}, {false, false, true, false}, {"language", "accuracy_first"}},
        {"sensevoice", "sensevoice-small", "sensevoice-small", Engine::senseVoice, Format::mlxCheckpointDirectory, 937, 936491235, 0.76,
         0.9, std::nullopt, "mlx-community/SenseVoiceSmall", "https://huggingface.co/FunAudioLLM/SenseVoiceSmall", listD,
         {false, false, true, false}, {"language", "enable_itn"}},
        {"granite-speech-1b-5bit", "granite-speech-1b-5bit", "granite-speech-1b-5bit", Engine::granite, Format::mlxCheckpointDirectory,
         2227, 2226816753, 0.82, 0.7, std::nullopt, "mlx-community/granite-4.0-1b-speech-5bit",
         "https://huggingface.co/ibm-granite/granite-4.0-1b-speech", {"auto", "en", "de", "fr", "es", "pt"},
         {false, false, true, true}, {"language", "accuracy_first", "recognition_prompt"}},
        {"parakeet-tdt-ctc-110m", "parakeet-tdt-ctc-110m", "parakeet-tdt-ctc-110m", Engine::parakeet, Format::mlxCheckpointDirectory, 459,
         458961098, 0.72, 0.92, std::nullopt, "mlx-community/parakeet-tdt_ctc-110m", "https://huggingface.co/nvidia/parakeet-tdt_ctc-110m",
         {"en"}, {false, false, false, false}, {"language", "accuracy_first"}},
        {"parakeet-tdt-0.6b-v3", "parakeet-tdt-0.6b-v3", "parakeet-tdt-0.6b-v3-mlx", Engine::parakeet, Format::mlxCheckpointDirectory,
         2510, 2509044141, 0.8, 0.85, std::nullopt, "mlx-community/parakeet-tdt-0.6b-v3", "https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3",
         SonatraDefaults::parakeetV3Languages(), {false, true, false, false}, {"language", "accuracy_first"}},
        {"cohere-transcribe", "cohere-transcribe", "cohere-transcribe-03-2026-mlx-fp16", Engine::cohere, Format::mlxCheckpointDirectory,
         4133, 4132564062, 0.9, 0.6, std::nullopt, "orlovane/cohere-transcribe-03-2026-mlx-fp16",
         "https://huggingface.co/CohereLabs/cohere-transcribe-03-2026",
         {"en", "fr", "de", "it", "es", "pt", "el", "nl", "pl", "zh", "zh-Hans", "zh-Hant", "ja", "ko", "vi", "ar"},
         {false, false, true, false}, {"language", "accuracy_first"}},
        {"cantorel-nemotron-streaming-0.6b", "cantorel-nemotron-streaming-0.6b", "cantorel-nemotron-streaming-0.6b",
         Engine::cantorelNemotronStreaming, Format::cantorelModule, 400, std::nullopt, 0.86, 0.9, std::nullopt,
         "tarnfeld/Nemotron-3.5-ASR-Streaming-0.6B-CoreML-INT8",
         "https://huggingface.co/tarnfeld/Nemotron-3.5-ASR-Streaming-0.6B-CoreML-INT8", listL, {false, false, true, false},
         {"language", "accuracy_first", "word_boost_phrases"}},
        {"cantorel-parakeet-streaming-eou-120m", "cantorel-parakeet-streaming-eou-120m", "cantorel-parakeet-streaming-eou-120m",
         Engine::cantorelParakeetStreaming, Format::cantorelModule, 150, std::nullopt, 0.82, 0.92, std::nullopt,
         "tarnfeld/Parakeet-EOU-120M-CoreML-INT8", "https://huggingface.co/tarnfeld/Parakeet-EOU-120M-CoreML-INT8",
         {"auto", "en", "de", "fr", "es", "it", "pt", "nl", "pl", "ru", "tr", "uk", "cs", "el", "fi", "sv", "da", "no", "ro", "hu", "bg",
          "hr", "sk", "sl", "lt"},
         {false, false, false, false}, {"language", "accuracy_first"}},
        {"cantorel-whisper-large-v3-turbo-coreml", "cantorel-whisper-large-v3-turbo-coreml", "cantorel-whisper-large-v3-turbo-coreml",
         Engine::cantorelWhisper, Format::cantorelModule, 1600, std::nullopt, 0.88, 0.78, std::nullopt,
         "tarnfeld/Whisper-Large-v3-Turbo-CoreML", "https://huggingface.co/tarnfeld/Whisper-Large-v3-Turbo-CoreML",
         SonatraDefaults::whisperLanguages(), {false, false, true, false}, {"language", "accuracy_first"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowID);
        const auto& r = row(c.rowID);
        // Dereferenced without a check, so the table may only name on-device rows.
        const auto& m = *r.backend.localModel();
        EXPECT_EQ(m.id, c.modelID);
        EXPECT_EQ(m.filename, c.filename);
        EXPECT_EQ(m.engineType, c.engine);
        EXPECT_EQ(m.artifactFormat, c.format);
        EXPECT_EQ(m.sizeMB, c.sizeMB);
        EXPECT_EQ(m.downloadSizeBytes, c.downloadSizeBytes);
        EXPECT_EQ(m.accuracyScore, c.accuracy);
        EXPECT_EQ(m.speedScore, c.speed);
        EXPECT_EQ(m.coreWhisperModelVariant, c.variant);
        EXPECT_EQ(m.mlxRepositoryID, c.repository);
        // Relies on the address being present, which the pass over all rows asserts for on-device
        // models.
        EXPECT_EQ(m.referenceURL->absoluteString(), c.reference);
        EXPECT_EQ(r.supportedLanguages, c.languages);
        // Realtime support is left out because the pass over all rows already requires it of each
        // on-device row.
        EXPECT_EQ((std::vector<bool>{r.supportsTranslation, r.isRecommended, r.supportsDictionaryTerms, r.supportsDictionaryContext}),
                  c.flags);
        EXPECT_EQ(optionIDs(r), c.options);
    }
}

// The options of the on-device rows depend on the engine alone; the shared ones are identical copies.
TEST(CatalogTest, OptionListsPerEngineType) {
    // Engines whose rows differ from the usual pair of options. A new engine with its own options
    // needs an entry here, or its rows are held to the default list.
    const std::map<Engine, std::vector<std::string>> special{
        {Engine::senseVoice, {"language", "enable_itn"}},
        {Engine::qwen3ASR, {"language", "accuracy_first", "recognition_context"}},
        {Engine::granite, {"language", "accuracy_first", "recognition_prompt"}},
        {Engine::cantorelNemotronStreaming, {"language", "accuracy_first", "word_boost_phrases"}},
    };
    // Taken from the first row as the reference copy. The loop compares the language option of the
    // other rows with it, so checking its type and default here covers them too.
    const auto& language = rows().front().availableOptions.front();
    EXPECT_EQ(language.id, "language");
    EXPECT_EQ(language.valueType, TranscriptionProviderOptionType::language());
    EXPECT_EQ(language.defaultValue, TranscriptionProviderOptionValue::string("auto"));
    // Holds the first copy met of each shared option, whichever row it came from.
    std::map<std::string, TranscriptionProviderOption> firstSeen;
    for (std::size_t index = 0; index < rows().size(); ++index) {
        const auto& r = rows()[index];
        SCOPED_TRACE(r.id);
        for (const auto& option : r.availableOptions) {
            // Option ids are shared across rows only by the six shared options (and the per-row texts).
            if (option.id == "language") {
                EXPECT_EQ(option, language);
            }
            if (option.id == "accuracy_first" || option.id == "translate_to_english" || option.id == "recognition_context" ||
                option.id == "recognition_prompt") {
                // emplace() leaves an existing entry alone and returns it, so the first sighting
                // is stored and each later one is compared with that stored copy.
                auto [seen, inserted] = firstSeen.emplace(option.id, option);
                if (!inserted) {
                    EXPECT_EQ(option, seen->second);
                }
            }
        }
        // Leaves out the system recogniser, the six rows with a Whisper variant and the cloud
        // rows, whose options follow other rules. What remains is 25 + 23 = 48 rows, all
        // on-device, which is what makes the unchecked localModel() below valid.
        const bool familyRow = (index >= 7 && index <= 31) || index >= 46;
        if (!familyRow) continue;
        const auto engine = r.backend.localModel()->engineType;
        const auto found = special.find(engine);
        const std::vector<std::string> expected = found != special.end() ? found->second : std::vector<std::string>{"language", "accuracy_first"};
        EXPECT_EQ(optionIDs(r), expected);
    }
    // at() throws when no row offered the option, so the test also fails if one of these options
    // vanishes from the catalogue.
    for (const char* id : {"recognition_context", "recognition_prompt"})
        EXPECT_EQ(firstSeen.at(id).defaultValue, TranscriptionProviderOptionValue::string("")) << id;
    EXPECT_EQ(firstSeen.at("accuracy_first").defaultValue, TranscriptionProviderOptionValue::boolean(false));
}

TEST(CatalogTest, LocalServerRow) {
    // This row sits at index 45, just past the rows walked by the cloud table, so its fields are
    // checked here.
    const auto& r = row("cantorel-local-server");
    const auto& s = serviceOf("cantorel-local-server");
    EXPECT_EQ(r.name, "Cantorel Server (Local)");
    EXPECT_EQ(r.supportedLanguages.size(), 30u);
    EXPECT_EQ(r.supportedLanguages.front(), "auto");
    EXPECT_EQ(r.supportedLanguages.back(), "lt");
    EXPECT_EQ((std::vector<bool>{r.supportsTranslation, r.supportsRealtime, r.isRecommended, r.supportsDictionaryTerms,
                                 r.supportsDictionaryContext}),
              (std::vector<bool>{false, true, false, false, false}));
    // The endpoint option starts empty, as the next check shows, while the service itself carries
    // the loopback address as its base.
    EXPECT_EQ(optionIDs(r), (std::vector<std::string>{"language", "endpoint"}));
    EXPECT_EQ(r.availableOptions[1].defaultValue, TranscriptionProviderOptionValue::string(""));
    // Batch and realtime share one host and port and differ only in the scheme.
    EXPECT_EQ(s.baseURL->absoluteString(), "http://127.0.0.1:8080");
    EXPECT_EQ(s.realtimeBaseURL->absoluteString(), "ws://127.0.0.1:8080");
    // A server on the same machine has no key page, console or credential fields, whereas each row
    // in the cloud table must have a console address.
    EXPECT_EQ(s.apiKeyURL, std::nullopt);
    EXPECT_EQ(s.consoleURL, std::nullopt);
    EXPECT_TRUE(s.credentialFields.empty());
    EXPECT_EQ(s.batchAPI, CloudTranscriptionProviderAPI::openAICompatible);
    EXPECT_EQ(s.realtimeAPI, CloudRealtimeTranscriptionAPI::openAI);
    EXPECT_EQ(s.defaultBatchModel, "qwen3-asr-0.6b-mlx-int4");
    EXPECT_EQ(s.defaultRealtimeModel, "parakeet-eou-120m-coreml-int8");
    // Guards the back() call below, which is undefined on an empty list; the realtime list gets
    // the same guard.
    ASSERT_EQ(s.batchModelOptions.size(), 8u);
    EXPECT_EQ(s.batchModelOptions.back(), (TranscriptionProviderModelOption{"omnilingual-asr-ctc-300m-coreml-int8-10s", "Omnilingual 300M"}));
    ASSERT_EQ(s.realtimeModelOptions.size(), 3u);
    // This id is also the default batch model, so one id can appear in both lists, and the label
    // is what sets the realtime entry apart.
    EXPECT_EQ(s.realtimeModelOptions.back(), (TranscriptionProviderModelOption{"qwen3-asr-0.6b-mlx-int4", "Qwen3 ASR 0.6B (Adaptive Preview)"}));
}

TEST(CatalogTest, CloudRowsFieldByField) {
    // A realtime interface, a realtime model and the realtime flag are separate facts. The
    // elevenlabs row names a realtime model without having an interface, and doubao has both while
    // its flag is false. None of them can be derived from the others.
    struct Case {
        const char* id;
        CloudTranscriptionProviderAPI batchAPI;
        std::optional<CloudRealtimeTranscriptionAPI> realtimeAPI;
        std::vector<bool> flags;  // translation, realtime, dictionary terms, dictionary context
        const char* defaultBatchModel;
        std::optional<std::string> defaultRealtimeModel;
        std::size_t batchModels;
        std::size_t realtimeModels;
        // The path alone is compared, and its depth varies: some rows stop at a version such as
        // /v1, while glm-asr and stepfun-asr carry the full path of the request.
        const char* basePath;
        // Empty means that the row has no realtime address of its own, which can be so even with a
        // realtime interface, as for openai-transcription and deepgram.
        std::optional<std::string> realtimeScheme;
        bool hasAPIKeyPage;
        std::vector<std::string> options;
        // Counts "auto" as well, so 103 stands for the 102 Whisper codes plus that entry.
        std::size_t languages;
    };
    using B = CloudTranscriptionProviderAPI;
    using R = CloudRealtimeTranscriptionAPI;
    const Case cases[] = {
        {"openai-transcription", B::openAICompatible, R::openAI, {true, true, true, true}, "gpt-4o-mini-transcribe",
         "gpt-4o-realtime-transcribe", 4, 3, "/v1", std::nullopt, true,
         {"language", "prompt", "temperature", "chunk_pseudo_realtime", "endpoint"}, 7},
        {"cartesia", B::cartesiaInk, std::nullopt, {false, false, false, false}, "ink-whisper", std::nullopt, 1, 0, "", std::nullopt, true,
         {"language", "endpoint"}, 103},
        {"elevenlabs", B::elevenLabsScribe, std::nullopt, {false, false, true, false}, "scribe_v2", "scribe_v2", 1, 1, "/v1", std::nullopt,
         true, {"language", "enable_speaker_diarization", "endpoint"}, 103},
        {"groq", B::openAICompatible, std::nullopt, {false, false, true, true}, "whisper-large-v3-turbo", std::nullopt, 2, 0, "/openai/v1",
         std::nullopt, true, {"language", "prompt", "temperature", "endpoint"}, 103},
        {"mistral", B::mistralTranscriptions, std::nullopt, {false, false, true, false}, "voxtral-mini-latest", "voxtral-mini-latest", 1, 1,
         "", std::nullopt, false, {"language", "temperature", "diarize", "context_bias", "endpoint"}, 103},
        {"soniox", B::sonioxTranscriptions, R::soniox, {true, true, true, true}, "stt-async-v5", "stt-rt-v5", 1, 1, "/v1", "wss", false,
         {"language_hints_strict", "context_terms", "context_description", "enable_speaker_diarization", "enable_language_identification",
          "endpoint", "realtime_endpoint"},
         103},
        {"deepgram", B::deepgramListen, R::deepgram, {false, true, true, true}, "nova-3", "nova-3", 3, 2, "/v1", std::nullopt, true,
         {"language", "smart_format", "punctuate", "diarize", "endpoint"}, 6},
        {"assemblyai", B::assemblyAITranscript, std::nullopt, {false, false, true, false}, "universal-3-pro", "universal-streaming", 1, 1,
         "", std::nullopt, false, {"language_code", "speaker_labels", "endpoint"}, 103},
        {"fireworks", B::openAICompatible, std::nullopt, {true, false, true, true}, "whisper-v3", "whisper-v3", 1, 1, "/v1", std::nullopt,
         false, {"language", "prompt", "temperature", "diarize", "endpoint"}, 103},
        {"doubao", B::doubaoOpenSpeech, R::doubao, {false, false, true, true}, "volc.seedasr.sauc.duration", "volc.seedasr.sauc.duration",
         5, 2, "/api/v3/sauc/bigmodel_nostream", "wss", false, {"language", "resource_id", "enable_itn", "enable_punc", "enable_ddc", "endpoint"},
         7},
        {"glm-asr", B::glmTranscriptions, std::nullopt, {false, false, false, false}, "glm-asr-1", std::nullopt, 2, 0,
         "/api/paas/v4/audio/transcriptions", std::nullopt, false, {"endpoint", "prompt"}, 103},
        {"aliyun-bailian-asr", B::aliyunBailian, R::aliyunBailian, {false, true, true, true}, "fun-asr-realtime", "fun-asr-realtime", 16,
         16, "/compatible-mode/v1/chat/completions", "wss", false, {"endpoint"}, 103},
        {"stepfun-asr", B::stepFunSSE, R::stepFun, {false, true, true, true}, "stepaudio-2.5-asr", "step-asr-1.1-stream", 3, 1,
         "/v1/audio/asr/sse", "wss", false, {"endpoint"}, 103},
    };
    // The table follows catalogue order from index 32, and its thirteen cases end at 44. A case
    // added in the wrong place fails the id check below.
    std::size_t index = 32;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& r = rows()[index++];
        // Ends the test at the first row out of place, because each later case would then be
        // compared with the wrong row.
        ASSERT_EQ(r.id, c.id);
        const auto& s = *r.backend.cloudProvider();
        EXPECT_EQ(s.batchAPI, c.batchAPI);
        EXPECT_EQ(s.realtimeAPI, c.realtimeAPI);
        EXPECT_EQ((std::vector<bool>{r.supportsTranslation, r.supportsRealtime, r.supportsDictionaryTerms, r.supportsDictionaryContext}),
                  c.flags);
        EXPECT_FALSE(r.isRecommended);
        EXPECT_EQ(s.defaultBatchModel, c.defaultBatchModel);
        EXPECT_EQ(s.defaultRealtimeModel, c.defaultRealtimeModel);
        EXPECT_EQ(s.batchModelOptions.size(), c.batchModels);
        EXPECT_EQ(s.realtimeModelOptions.size(), c.realtimeModels);
        ASSERT_TRUE(s.baseURL.has_value());
        EXPECT_EQ(s.baseURL->path(), c.basePath);
        // Turns an absent address into an empty optional, so that absence can be compared with the
        // table without touching a missing value.
        EXPECT_EQ(s.realtimeBaseURL ? std::optional(s.realtimeBaseURL->scheme()) : std::nullopt, c.realtimeScheme);
        EXPECT_EQ(s.apiKeyURL.has_value(), c.hasAPIKeyPage);
        EXPECT_TRUE(s.consoleURL.has_value());
        EXPECT_EQ(optionIDs(r), c.options);
        EXPECT_EQ(r.supportedLanguages.size(), c.languages);
        EXPECT_EQ(r.supportedLanguages.front(), "auto");
        // Both sides are truth values: doubao must have credential fields, and the other rows in
        // the table must have none.
        EXPECT_EQ(s.credentialFields.empty(), std::string(c.id) != "doubao");
    }

    const auto& soniox = row("soniox");
    EXPECT_EQ(soniox.name, "Soniox");
    EXPECT_EQ(soniox.description, "Cloud transcription through Soniox STT.");
    // The table checked only the count and the first entry; this pins the full content and order.
    EXPECT_EQ(soniox.supportedLanguages, withAuto(SonatraDefaults::whisperLanguages()));
    // Position 5 is "endpoint" in the option list checked above. Reordering the soniox options
    // would make this read another label.
    EXPECT_EQ(soniox.availableOptions[5].label, "Batch Endpoint");
    EXPECT_EQ(serviceOf("soniox").realtimeBaseURL->path(), "/transcribe-websocket");

    const auto& doubao = row("doubao");
    const auto& doubaoService = serviceOf("doubao");
    EXPECT_EQ(doubao.supportedLanguages, (std::vector<std::string>{"auto", "zh-Hans", "zh-Hant", "yue", "en", "ja", "ko"}));
    // For this service the batch address is a websocket too, so the scheme cannot be used to tell
    // batch from realtime; the path does that.
    EXPECT_EQ(doubaoService.baseURL->scheme(), "wss");
    EXPECT_EQ(doubaoService.realtimeBaseURL->host(), doubaoService.baseURL->host());
    EXPECT_EQ(doubaoService.realtimeBaseURL->path(), "/api/v3/sauc/bigmodel_async");
    EXPECT_EQ(doubaoService.consoleURL->path(), "/speech/app");
    EXPECT_EQ(doubaoService.credentialFields,
              (std::vector<CloudTranscriptionCredentialField>{{"app-key", "App Key", "Paste Doubao app key", false},
                                                              {"access-token", "Access Token", "Paste access token", true}}));
    // Position 1 is resource_id, and its default equals the default batch model in the table, so
    // the two should change together. Position 2 is enable_itn.
    EXPECT_EQ(doubao.availableOptions[1].defaultValue, TranscriptionProviderOptionValue::string("volc.seedasr.sauc.duration"));
    EXPECT_EQ(doubao.availableOptions[2].defaultValue, TranscriptionProviderOptionValue::boolean(true));
    EXPECT_EQ(doubaoService.batchModelOptions[2], (TranscriptionProviderModelOption{"volc.bigasr.auc_turbo", "Doubao Flash Recognition Turbo"}));

    const auto& aliyun = serviceOf("aliyun-bailian-asr");
    // The same sixteen models serve both uses, in the same order, so an edit to one list must be
    // made to the other.
    EXPECT_EQ(aliyun.batchModelOptions, aliyun.realtimeModelOptions);
    // The first entry is not the default: the table expects fun-asr-realtime for both defaults, so
    // code must not take the front of the list for it.
    EXPECT_EQ(aliyun.batchModelOptions.front().id, "qwen3-asr-flash-realtime");
    EXPECT_EQ(aliyun.batchModelOptions.back().id, "paraformer-realtime-8k-v1");
    EXPECT_EQ(aliyun.realtimeBaseURL->host(), aliyun.baseURL->host());
    EXPECT_EQ(aliyun.realtimeBaseURL->path(), "/api-ws/v1/realtime");
    EXPECT_EQ(row("aliyun-bailian-asr").description,
              "Aliyun Bailian ASR with realtime Qwen/Fun models and compatible short-audio routing.");

    // The default model of this row is the second of two, another case where list order does not
    // show the default.
    EXPECT_EQ(serviceOf("glm-asr").batchModelOptions[1].id, "glm-asr-1");
    // Both addresses are known to be present from the table, so this cannot pass merely because
    // both are empty.
    EXPECT_EQ(serviceOf("cartesia").apiKeyURL, serviceOf("cartesia").consoleURL);

    // Position 2 follows "language" and "prompt" in the groq row.
    const auto& temperature = row("groq").availableOptions[2];
    EXPECT_EQ(temperature.valueType, TranscriptionProviderOptionType::number(0, 1, 0.1));
    EXPECT_EQ(temperature.defaultValue, TranscriptionProviderOptionValue::number(0));
    // This option has the id "language_code", so the comparison of shared "language" options
    // passes it by. Its type and default are therefore checked here, and they match the shared
    // option.
    const auto& languageCode = row("assemblyai").availableOptions[0];
    EXPECT_EQ(languageCode.valueType, TranscriptionProviderOptionType::language());
    EXPECT_EQ(languageCode.defaultValue, TranscriptionProviderOptionValue::string("auto"));
}

TEST(CatalogConcurrencyTest, ReadersShareOneArray) {
    // Each thread writes its own slot, so the writes need no lock. The array has a fixed size and
    // outlives the threads, which keeps the captured references valid.
    const std::vector<TranscriptionProviderDescriptor>* seen[4] = {};
    std::vector<std::thread> readers;
    for (auto& slot : seen) readers.emplace_back([&slot] { slot = &SonatraDefaults::transcriptionProviders(); });
    // Joining comes before the slots are read, which makes the threads' writes visible here. It is
    // also required because destroying a joinable std::thread ends the program.
    for (auto& reader : readers) reader.join();
    for (const auto* array : seen) {
        // Compares addresses, so an equal copy made for one caller would fail even though its
        // contents match.
        EXPECT_EQ(array, seen[0]);  // one array, built once
        EXPECT_EQ(*array, *seen[0]);
    }
    // The other access path must hand out the same object, so the two cannot drift apart in
    // content.
    EXPECT_EQ(seen[0], &TranscriptionProviderCatalog::expandedProviders());
    EXPECT_EQ(seen[0]->size(), 69u);
}

}  // namespace
