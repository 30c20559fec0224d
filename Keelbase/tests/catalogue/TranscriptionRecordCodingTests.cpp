/*
 * Fixes the stored JSON form of the catalogue, engine state, prompt and rewrite records. Sample
 * rows are encoded, sent through text and decoded again, or their JSON is altered at one key to
 * see whether decoding accepts it and which kind of DecodingError it gives. Enumerations with
 * payloads are stored as an object whose key names the case and whose unnamed payload sits under
 * "_0". The sample builders are shared by most tests, so changing their fields or the order of
 * their options affects checks further down.
 */
#include <keelbase/models/LocalTranscriptionEngineState.h>
#include <keelbase/models/LocalTranscriptionEngineUnloadPolicy.h>
#include <keelbase/models/LocalTranscriptionModelState.h>
#include <keelbase/models/ModelDownloadSource.h>
#include <keelbase/presentation/RewriteChoice.h>
#include <keelbase/catalogue/TranscriptionModelProvider.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace keelbase;
using base::Json;

Json parse(const char* text) { return base::parseJson(text); }

// Other tests encode this model and then damage one key. isCustom is not set here, yet it is
// written with its default, which the required-key test relies on when it removes that key.
LocalTranscriptionModelDescriptor sampleModel() {
    LocalTranscriptionModelDescriptor model;
    model.id = "qwen3-asr-0.6b-4bit";
    model.name = "Qwen3 ASR 0.6B (4bit)";
    model.description = "Compact.";
    model.filename = "qwen3-asr-0.6b-4bit";
    model.sizeMB = 713;
    model.downloadSizeBytes = 712781279;
    model.isDirectory = true;
    model.engineType = LocalTranscriptionEngineType::qwen3ASR;
    model.accuracyScore = 0.84;
    model.speedScore = 0.82;
    model.supportedLanguages = {"auto", "en"};
    model.artifactFormat = LocalTranscriptionArtifactFormat::mlxCheckpointDirectory;
    model.mlxRepositoryID = "mlx-community/Qwen3-ASR-0.6B-4bit";
    model.referenceURL = base::URL::parse("https://huggingface.co/Qwen/Qwen3-ASR-0.6B");
    return model;
}

// The row repeats the model's id, name, description and languages beside the model in its backend.
// Option order matters: the non-finite number test replaces the default at index 1, which has to
// remain the numeric temperature option.
TranscriptionProviderDescriptor localRow() {
    auto model = sampleModel();
    TranscriptionProviderDescriptor row{model.id, model.name, model.description, model.supportedLanguages, false, true, true,
                                        TranscriptionProviderBackend::local(model), {}, true, true};
    row.availableOptions.push_back({"language", "Language", "Pick one.", TranscriptionProviderOptionType::language(),
                                    TranscriptionProviderOptionValue::string("auto")});
    row.availableOptions.push_back({"temperature", "Temperature", "Sampling.", TranscriptionProviderOptionType::number(0, 1, 0.1),
                                    TranscriptionProviderOptionValue::number(0)});
    return row;
}

// Fills both the batch and the realtime side so that tests can null or corrupt either. The first
// option needs a default because a later test replaces it with null and expects it to disappear,
// while the last option covers one with no default.
TranscriptionProviderDescriptor cloudRow() {
    CloudTranscriptionProviderDescriptor service;
    service.baseURL = base::URL::parse("https://api.example.com/v1");
    service.realtimeBaseURL = base::URL::parse("wss://rt.example.com/stream");
    service.defaultBatchModel = "m1";
    service.defaultRealtimeModel = "m2";
    service.batchAPI = CloudTranscriptionProviderAPI::doubaoOpenSpeech;
    service.realtimeAPI = CloudRealtimeTranscriptionAPI::doubao;
    service.batchModelOptions = {{"m1", "Model 1"}};
    service.realtimeModelOptions = {{"m2", "Model 2"}};
    service.credentialFields = {{"access-token", "Access Token", "Paste", true}};
    return {"doubao", "Doubao", "Cloud.", {"auto", "zh-Hans"}, false, false, false, TranscriptionProviderBackend::cloud(service),
            {{"flags", "Flags", "Several.", TranscriptionProviderOptionType::languageMulti(),
              TranscriptionProviderOptionValue::strings({"en", "de"})},
             {"on", "On", "Switch.", TranscriptionProviderOptionType::boolean(), TranscriptionProviderOptionValue::boolean(true)},
             {"free", "Free", "Text.", TranscriptionProviderOptionType::text(), std::nullopt}},
            true, true};
}

TEST(TranscriptionRecordCodingTest, RowsReadBackEqual) {
    for (const auto& row : {localRow(), cloudRow()}) {
        SCOPED_TRACE(row.id);
        const Json encoded = row;
        // Going through text and not just the Json object also covers number formatting and string
        // escaping, for example that 0.84 comes back as the same double.
        const auto decoded = base::decode<TranscriptionProviderDescriptor>(base::parseJson(base::writeJson(encoded)));
        EXPECT_EQ(decoded, row);
        EXPECT_EQ(std::hash<TranscriptionProviderDescriptor>{}(decoded), std::hash<TranscriptionProviderDescriptor>{}(row));
    }
    // Neither row was given a kind when it was built; the answer follows from the case held in its
    // backend.
    EXPECT_EQ(localRow().kind(), TranscriptionModelKind::local);
    EXPECT_EQ(cloudRow().kind(), TranscriptionModelKind::cloud);
}

// Each case-keyed enumeration: what a stored object with too few, too many or unknown keys gives.
TEST(TranscriptionRecordCodingTest, CaseKeyedObjectsNeedExactlyOneCaseKey) {
    // Encoding a real row yields a complete cloud payload, which lets the accepting case below
    // fail for no reason other than its extra keys.
    const std::string cloudPayload = base::writeJson(Json(cloudRow()).at("backend").at("cloud").at("_0"));
    struct Case {
        const char* type;
        std::string json;
        bool decodes;
    };
    // Known case keys are what counts. {"never": {}, "extra": 1} has one and decodes, {"never":
    // {}, "immediately": {}} has two and fails, and {} or an unknown "remote" has none and fails.
    // Extra keys inside a payload are ignored as well. Payloads are strict about type and range:
    // the text "1" is not a number, 1 is not a boolean, "text" needs an object, and an idle time
    // of -1 seconds is refused.
    const Case cases[] = {
        {"backend", "{}", false},
        {"backend", R"({"remote": {"_0": {}}})", false},
        {"backend", R"({"local": {"_0": {}}, "cloud": {"_0": {}}})", false},
        {"backend", R"({"cloud": {"_0": )" + cloudPayload + R"(, "x": 1}, "note": "y"})", true},
        {"backend", R"({"cloud": {}})", false},  // the payload key is required
        {"phase", "{}", false},
        {"phase", R"({"unloaded": {}, "loadingStarted": {"modelID": "m"}})", false},
        {"phase", R"({"loadingFailed": {"modelID": "m"}})", false},
        {"phase", R"({"loadingFailed": {"modelID": "m", "message": "x", "extra": 2}, "other": 1})", true},
        {"policy", "{}", false},
        {"policy", R"({"never": {}, "immediately": {}})", false},
        {"policy", R"({"never": {}, "extra": 1})", true},
        {"policy", R"({"afterIdle": {"seconds": -1}})", false},
        {"policy", R"({"afterIdle": {}})", false},
        {"optionType", R"({"text": {}, "boolean": {}})", false},
        {"optionType", R"({"number": {"min": 0, "max": 1}})", false},
        {"optionType", R"({"languageMulti": {}, "unknown": 3})", true},
        {"optionType", R"({"text": 1})", false},
        {"optionValue", R"({"string": {"_0": "a"}, "boolean": {"_0": true}})", false},
        {"optionValue", R"({"string": {"_0": "a"}, "other": 1})", true},
        {"optionValue", R"("plain")", false},
        {"optionValue", R"({"number": {"_0": "1"}})", false},
        {"optionValue", R"({"boolean": {"_0": 1}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.json);
        const Json json = base::parseJson(c.json);
        // Picks the type to decode by name and discards the result, as the table asks just whether
        // decoding throws. The last branch takes any remaining name, so a new type needs a branch
        // of its own before it.
        auto decode = [&] {
            const std::string type = c.type;
            if (type == "backend") base::decode<TranscriptionProviderBackend>(json);
            else if (type == "phase") base::decode<LocalTranscriptionEnginePhase>(json);
            else if (type == "policy") base::decode<LocalTranscriptionEngineUnloadPolicy>(json);
            else if (type == "optionType") base::decode<TranscriptionProviderOptionType>(json);
            else base::decode<TranscriptionProviderOptionValue>(json);
        };
        if (c.decodes) {
            EXPECT_NO_THROW(decode());
        } else {
            EXPECT_THROW(decode(), base::DecodingError);
        }
    }
    try {
        base::decode<LocalTranscriptionEngineUnloadPolicy>(parse(R"({"never": {}, "immediately": {}})"));
        FAIL() << "two case keys decoded";
    } catch (const base::DecodingError& error) {
        // Having two case keys is reported as a type mismatch, and the message text is compared
        // word for word, so rewording it breaks this check.
        EXPECT_EQ(error.kind(), base::DecodingError::Kind::typeMismatch);
        EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
    }
    // The table showed that these forms decode; here the resulting values are compared, so an
    // ignored extra key cannot change the chosen case.
    EXPECT_EQ(base::decode<LocalTranscriptionEngineUnloadPolicy>(parse(R"({"never": {}, "extra": 1})")),
              LocalTranscriptionEngineUnloadPolicy::never());
    EXPECT_EQ(base::decode<LocalTranscriptionEngineUnloadPolicy>(parse(R"({"afterIdle": {"seconds": 300}})")),
              LocalTranscriptionEngineUnloadPolicy::afterIdle(300));
}

// Removes one key from a valid record and expects the record to fail, naming the key.
TEST(TranscriptionRecordCodingTest, RequiredKeysAreRequiredAndNullOptionalsReadAbsent) {
    // mode is left out because it has a fallback and is not a required key. The two nulls are
    // there for the check after the loop, where they must read as absent.
    Json prompt = parse(R"({"id": "p", "displayName": "P", "body": "B", "isBuiltIn": false, "sortOrder": 1,
                             "lastEditedAt": 0, "providerOverrideID": null, "keyboardShortcut": null})");
    Json credential = parse(R"({"id": "a", "label": "A", "placeholder": "x", "isSecret": false})");
    struct Case {
        const char* key;
        Json record;
        std::function<void(const Json&)> decode;
    };
    // Each row pairs a key with a complete record and the decoder for its type. erase works on the
    // top level of an object, so the "message" row stores the inner payload alone and its decoder
    // wraps it in "loadingFailed" again.
    const Case cases[] = {
        {"supportsDictionaryContext", Json(localRow()), [](const Json& j) { base::decode<TranscriptionProviderDescriptor>(j); }},
        {"isCustom", Json(sampleModel()), [](const Json& j) { base::decode<LocalTranscriptionModelDescriptor>(j); }},
        {"credentialFields", Json(cloudRow()).at("backend").at("cloud").at("_0"),
         [](const Json& j) { base::decode<CloudTranscriptionProviderDescriptor>(j); }},
        {"isSecret", credential, [](const Json& j) { base::decode<CloudTranscriptionCredentialField>(j); }},
        {"isBuiltIn", prompt, [](const Json& j) { base::decode<TranscriptionPrompt>(j); }},
        {"lastEditedAt", prompt, [](const Json& j) { base::decode<TranscriptionPrompt>(j); }},
        {"message", parse(R"({"loadingFailed": {"modelID": "m", "message": "x"}})").at("loadingFailed"),
         [](const Json& j) { base::decode<LocalTranscriptionEnginePhase>(Json{{"loadingFailed", j}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The untouched record has to decode first; otherwise the failure below could come from
        // something other than the removed key.
        EXPECT_NO_THROW(c.decode(c.record));
        Json without = c.record;
        without.erase(c.key);
        try {
            c.decode(without);
            // ADD_FAILURE records the problem and carries on, so the remaining keys are still
            // tried. The kind check then separates a missing key from a wrong type or value.
            ADD_FAILURE() << "decoded without the key";
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), base::DecodingError::Kind::keyNotFound);
        }
    }
    const auto decodedPrompt = base::decode<TranscriptionPrompt>(prompt);
    EXPECT_EQ(decodedPrompt.providerOverrideID, std::nullopt);
    EXPECT_EQ(decodedPrompt.keyboardShortcut, std::nullopt);

    Json cloud = Json(cloudRow()).at("backend").at("cloud").at("_0");
    // cloudRow sets both fields, so an absent result shows that null was read as no value.
    cloud["realtimeAPI"] = nullptr;
    cloud["baseURL"] = nullptr;
    const auto service = base::decode<CloudTranscriptionProviderDescriptor>(cloud);
    EXPECT_EQ(service.realtimeAPI, std::nullopt);
    EXPECT_EQ(service.baseURL, std::nullopt);

    Json option = Json(cloudRow().availableOptions[0]);
    option["defaultValue"] = nullptr;
    EXPECT_EQ(base::decode<TranscriptionProviderOption>(option).defaultValue, std::nullopt);
}

TEST(TranscriptionRecordCodingTest, RawValuesAreExactText) {
    // Raw values match letter for letter, so "modelscope" finds nothing where "modelScope" does.
    // No match gives nullopt here, not an exception; throwing is left to decode.
    EXPECT_EQ(base::fromRawValue<TranscriptionModelKind>("Local"), std::nullopt);
    EXPECT_EQ(base::fromRawValue<CloudTranscriptionProviderAPI>("OpenAICompatible"), std::nullopt);
    EXPECT_EQ(base::fromRawValue<LocalTranscriptionEngineType>("Parakeet"), std::nullopt);
    EXPECT_EQ(base::fromRawValue<ModelDownloadSource>("modelscope"), std::nullopt);
    EXPECT_EQ(base::fromRawValue<ModelDownloadSource>("modelScope"), ModelDownloadSource::modelScope);
    // The exact counts and the position of the last case are part of the check. Adding a case
    // means updating its count, and one placed after aliyunBailian also breaks the back()
    // comparison.
    EXPECT_EQ(base::fromRawValue<CloudTranscriptionProviderAPI>("aliyunBailian"), base::allCases<CloudTranscriptionProviderAPI>().back());
    EXPECT_EQ(base::fromRawValue<CloudRealtimeTranscriptionAPI>("aliyunBailian"), base::allCases<CloudRealtimeTranscriptionAPI>().back());
    EXPECT_EQ(base::allCases<CloudTranscriptionProviderAPI>().size(), 11u);
    EXPECT_EQ(base::allCases<CloudRealtimeTranscriptionAPI>().size(), 10u);
    EXPECT_EQ(base::allCases<LocalTranscriptionEngineType>().size(), 22u);
    EXPECT_EQ(base::allCases<LocalTranscriptionArtifactFormat>().size(), 6u);

    // In a stored record an unknown raw text fails the record rather than becoming some case.
    struct Case {
        const char* key;
        const char* value;
    };
    // "coreWhisperManaged" names an artifact format, so it shows that a name from one enumeration
    // is not accepted for another.
    const Case modelCases[] = {{"engineType", "Parakeet"}, {"engineType", "coreWhisperManaged"}, {"artifactFormat", "Unknown"},
                               {"artifactFormat", "gguf"}};
    for (const auto& c : modelCases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Json model = sampleModel();
        model[c.key] = c.value;
        try {
            base::decode<LocalTranscriptionModelDescriptor>(model);
            ADD_FAILURE() << "decoded";
        } catch (const base::DecodingError& error) {
            // The JSON type is right and the key is there, but the text matches no case, so the
            // error is dataCorrupted and not typeMismatch or keyNotFound. The path is the bare key
            // because the field sits at the top level of the record.
            EXPECT_EQ(error.kind(), base::DecodingError::Kind::dataCorrupted);
            EXPECT_EQ(error.codingPathText(), c.key);
        }
    }
    Json cloud = Json(cloudRow()).at("backend").at("cloud").at("_0");
    cloud["batchAPI"] = "OpenAICompatible";
    EXPECT_THROW(base::decode<CloudTranscriptionProviderDescriptor>(cloud), base::DecodingError);
    EXPECT_THROW(base::decode<TranscriptionModelProvider>(parse(R"({"id": "a", "displayName": "A", "kind": "Local"})")),
                 base::DecodingError);
    EXPECT_THROW(base::decode<ModelDownloadSource>(Json("modelscope")), base::DecodingError);

    for (auto source : base::allCases<ModelDownloadSource>()) {
        SCOPED_TRACE(base::rawValue(source));
        const auto origin = base::URL::parse(baseURL(source));
        // ASSERT stops the test here, since the next lines dereference origin. With an empty path,
        // a path starting with a slash can be appended to the base without doubling the slash.
        ASSERT_TRUE(origin.has_value());
        EXPECT_EQ(origin->scheme(), "https");
        EXPECT_EQ(origin->path(), "");  // scheme and host only, no trailing slash
        EXPECT_FALSE(displayName(source).empty());
    }
    EXPECT_EQ(displayName(ModelDownloadSource::huggingFaceMirror), "Hugging Face (China Mirror)");
}

TEST(TranscriptionRecordCodingTest, AddressesThatDoNotParseFailTheRecord) {
    // The samples lack a scheme, or have one with no host after it. A null address reads as
    // absent, as shown for baseURL, but a text that does not parse is not quietly dropped: it
    // fails the whole record.
    const char* addresses[] = {"not a url", "/relative/path", "https://", "wss:///path"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        Json model = sampleModel();
        model["referenceURL"] = address;
        EXPECT_THROW(base::decode<LocalTranscriptionModelDescriptor>(model), base::DecodingError);
        Json cloud = Json(cloudRow()).at("backend").at("cloud").at("_0");
        cloud["realtimeBaseURL"] = address;
        EXPECT_THROW(base::decode<CloudTranscriptionProviderDescriptor>(cloud), base::DecodingError);
    }
}

// Comparing the written text pins details that a round trip would miss: key order, omitted
// optionals and number style. A missing optional leaves out its key and is not written as null,
// while empty lists are still written as [].
TEST(TranscriptionRecordCodingTest, ExactOutputs) {
    TranscriptionPrompt prompt;
    prompt.id = "default_correct";
    prompt.displayName = "Correct";
    prompt.body = "Fix it.";
    prompt.isBuiltIn = true;
    // Dates are written as seconds counted from the start of 2001 UTC, which lies 978,307,200
    // seconds after the Unix epoch, so Unix time 0 appears as -978307200.0 in the expected text.
    prompt.lastEditedAt = base::Date::fromUnixSeconds(0);

    CloudTranscriptionProviderDescriptor minimal;
    minimal.defaultBatchModel = "whisper-1";

    struct Case {
        const char* name;
        Json encoded;
        const char* expected;
    };
    // Floating-point fields keep a decimal part, so number(0, 1, 0.1) is written with 0.0 and 1.0,
    // while integer fields such as partialSize and seconds are written without one.
    const Case cases[] = {
        {"missing state", LocalTranscriptionModelState::missing("m"),
         R"({"modelID":"m","isDownloaded":false,"isDownloading":false,"isExtracting":false,"partialSize":0})"},
        {"missing state with path", LocalTranscriptionModelState::missing("m", "/models/m"),
         R"({"modelID":"m","isDownloaded":false,"isDownloading":false,"isExtracting":false,"partialSize":0,"downloadPath":"/models/m"})"},
        {"unloaded engine", LocalTranscriptionEngineState::unloaded(), R"({"phase":{"unloaded":{}},"loadedModelIDs":[]})"},
        {"minimal cloud descriptor", minimal,
         R"({"defaultBatchModel":"whisper-1","batchAPI":"openAICompatible","batchModelOptions":[],"realtimeModelOptions":[],"credentialFields":[]})"},
        {"built-in prompt", prompt,
         R"({"id":"default_correct","displayName":"Correct","body":"Fix it.","mode":"transcription","isBuiltIn":true,"sortOrder":0,"lastEditedAt":-978307200.0,"enableMultipleChoices":false})"},
        {"number kind", TranscriptionProviderOptionType::number(0, 1, 0.1), R"({"number":{"min":0.0,"max":1.0,"step":0.1}})"},
        {"empty strings value", TranscriptionProviderOptionValue::strings({}), R"({"strings":{"_0":[]}})"},
        {"idle policy", LocalTranscriptionEngineUnloadPolicy::afterIdle(300), R"({"afterIdle":{"seconds":300}})"},
        {"option without default", TranscriptionProviderOption{"x", "X", "", TranscriptionProviderOptionType::text(), std::nullopt},
         R"({"id":"x","label":"X","description":"","valueType":{"text":{}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::writeJson(c.encoded), c.expected);
    }
    // Neither value sets its optional fields, so equality after decoding shows that the omitted
    // keys return as the same defaults.
    EXPECT_EQ(base::decode<CloudTranscriptionProviderDescriptor>(Json(minimal)), minimal);
    EXPECT_EQ(base::decode<TranscriptionPrompt>(Json(prompt)), prompt);
}

TEST(TranscriptionRecordCodingTest, NonFiniteNumbersCannotBeWritten) {
    // JSON has no notation for NaN or infinity, so encoding must throw; otherwise the output could
    // not be read back as a number.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double value : values) {
        auto row = localRow();
        // The number sits deep inside a row here and directly in a model below, so the error has
        // to travel out of nested values too.
        row.availableOptions[1].defaultValue = TranscriptionProviderOptionValue::number(value);
        EXPECT_THROW(base::encode(row), base::EncodingError);
        auto model = sampleModel();
        model.accuracyScore = value;
        EXPECT_THROW(base::encode(model), base::EncodingError);
    }
}

TEST(TranscriptionRecordCodingTest, RewriteChoicesReadAsAList) {
    const auto choices =
        base::decode<std::vector<RewriteChoice>>(parse(R"([{"text": "Hi", "start": 0, "end": 2}, {"text": "Yo", "start": 3, "end": 5}])"));
    // The end offset is one past the last character: "Hi" covers 0 to 2 and "Yo" covers 3 to 5,
    // leaving one position between them.
    EXPECT_EQ(choices, (std::vector<RewriteChoice>{{"Hi", 0, 2}, {"Yo", 3, 5}}));
    // The second entry lacks its end, and that fails the whole list; the valid first entry is not
    // returned by itself.
    EXPECT_THROW(base::decode<std::vector<RewriteChoice>>(parse(R"([{"text": "Hi", "start": 0, "end": 2}, {"text": "Yo", "start": 3}])")),
                 base::DecodingError);
}

}  // namespace
