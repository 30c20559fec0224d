/*
 * Builds the list of speech recognition providers the library offers: the system recogniser,
 * on-device models, cloud services and a server on the local machine. Most groups have a compact
 * row struct and a function that expands one row into the common TranscriptionProviderDescriptor,
 * filling in what the whole group shares. The rows draw on shared language lists and option
 * builders, whose values are copied into the descriptors. buildTranscriptionProviders joins the
 * groups in a fixed order; expandedProviders runs it on first use and returns the same list from
 * then on. Localised text is looked up during that build and stays as it was then.
 */
#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/catalogue/TranscriptionProviderCatalog.h>

#include "CatalogAddresses.h"
#include "TranscriptionProviderCatalogBuilder.h"

#include <base/Localizer.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace keelbase {

namespace {

using Engine = LocalTranscriptionEngineType;
using Format = LocalTranscriptionArtifactFormat;
using BatchAPI = CloudTranscriptionProviderAPI;
using RealtimeAPI = CloudRealtimeTranscriptionAPI;
using OptionType = TranscriptionProviderOptionType;
using OptionValue = TranscriptionProviderOptionValue;
using Languages = std::vector<std::string>;

// A text of a row: written out, or the key of the library's string table.
struct Text {
    // A view, not a copy, so the characters must outlive the Text. The rows pass string literals,
    // which last for the whole program.
    std::string_view value;
    // False unless set, so a Text made from a value alone is shown as written. A key wrapped in
    // literal() by mistake would compile and put the bare key in front of the user.
    bool isKey = false;
};
// The two helpers make the choice visible in each row: literal("Groq") gives the name Groq as it
// stands, while key("TranscriptionProvider.Deepgram.Name") gives whatever the string table holds
// under that key.
constexpr Text literal(std::string_view value) { return {value, false}; }
constexpr Text key(std::string_view value) { return {value, true}; }

// The string found is formatted with an empty argument list, so a catalogue string gets no values
// for placeholders. Text that needs a number or a name filled in cannot go through here as it
// stands.
std::string localized(std::string_view key) {
    return base::formatLocalized(base::Localizer::string("Keelbase", key), {});
}

// Both branches give an owned std::string, so the descriptor fields filled from it do not lean on
// the storage of the row. The lookup happens here, while the row is being expanded, and not when
// the text is displayed.
std::string resolved(Text text) { return text.isKey ? localized(text.value) : std::string(text.value); }

// Every address is a literal known to parse; a failure here is a typo in the table.
base::URL url(std::string_view text) {
    // Addresses are parsed while the catalogue is being built, so one bad address stops the whole
    // build; the caller gets the exception and no shortened list.
    auto parsed = base::URL::parse(text);
    // The offending text goes into the message, because the exception may surface far from the row
    // that holds it. The check must stay ahead of the dereference below, which is valid only when
    // parsing gave a value.
    if (!parsed) throw std::logic_error("The catalogue holds an address that does not parse: " + std::string(text));
    return *parsed;
}

// Joins the hub address and the repository with a single slash, so a repository is written as
// owner/name with no leading slash, as in "mlx-community/SenseVoiceSmall". Both parts are turned
// into std::string first because string views cannot be joined with +.
base::URL hubPage(std::string_view repository) {
    return url(std::string(addresses::modelHub) + "/" + std::string(repository));
}

// Language lists shared by the rows that use them.
const Languages& listA() {
    // A function-local static is built on the first call and lives until the program ends, so rows
    // may hold a reference to it. This list serves the smaller Whisper models and the OpenAI cloud
    // row; editing it changes them together, and a model that needs its own set needs its own
    // list.
    static const Languages codes{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "yue"};
    return codes;
}
// listA plus German, French and Spanish. It is shared by the Qwen3 rows of both on-device tables
// and by the Omnilingual rows, so a code added for one of these models appears on the others too.
const Languages& listB() {
    static const Languages codes{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "yue", "de", "fr", "es"};
    return codes;
}
// listB without "yue", used by the Voxtral rows.
const Languages& listC() {
    static const Languages codes{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "de", "fr", "es"};
    return codes;
}
// The same seven codes as listA, but with the Chinese entries ahead of English. The lists are
// ordered vectors, so the two are not interchangeable where the order is shown or compared.
const Languages& listD() {
    static const Languages codes{"auto", "zh-Hans", "zh-Hant", "en", "ja", "ko", "yue"};
    return codes;
}
// The first four codes of listA, for the GLM ASR Nano row.
const Languages& listE() {
    static const Languages codes{"auto", "en", "zh-Hans", "zh-Hant"};
    return codes;
}
// European codes after "auto", for the Granite row; there are no Chinese, Japanese or Korean
// entries.
const Languages& listF() {
    static const Languages codes{"auto", "en", "de", "fr", "es", "pt"};
    return codes;
}
// The four codes of listE with the Chinese entries first, for the FireRed row.
const Languages& listG() {
    static const Languages codes{"auto", "zh-Hans", "zh-Hant", "en"};
    return codes;
}
// Has no "auto" entry, and carries plain "zh" beside "zh-Hans" and "zh-Hant". Code that walks the
// lists must not assume that the first entry is "auto" or that Chinese appears only with a script
// suffix.
const Languages& listH() {
    static const Languages codes{"en", "fr", "de", "it", "es", "pt", "el", "nl", "pl", "zh", "zh-Hans", "zh-Hant", "ja", "ko", "vi", "ar"};
    return codes;
}
// English alone, without "auto". It serves the Parakeet rows of the MLX table apart from the v3
// model, which takes its languages from SonatraDefaults.
const Languages& listI() {
    static const Languages codes{"en"};
    return codes;
}
// Starts with the ten codes of listB and adds twenty more, which makes thirty with "auto". It
// describes the local server row, whose single entry stands for several models at once.
const Languages& listJ() {
    static const Languages codes{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "yue", "de", "fr", "es",
                                 "it",   "pt", "nl",      "pl",      "ru", "tr", "uk",  "cs", "el", "fi",
                                 "sv",   "da", "no",      "ro",      "hu", "bg", "hr",  "sk", "sl", "lt"};
    return codes;
}
// listJ without its five Chinese, Japanese and Korean codes, leaving twenty-five entries with
// "auto" counted among them. Used by the Parakeet rows of the Cantorel table.
const Languages& listK() {
    static const Languages codes{"auto", "en", "de", "fr", "es", "it", "pt", "nl", "pl", "ru", "tr", "uk", "cs",
                                 "el",   "fi", "sv", "da", "no", "ro", "hu", "bg", "hr", "sk", "sl", "lt"};
    return codes;
}
// The widest list written out here, with forty entries including "auto". Compared with listJ it
// drops "yue" and adds eleven codes, among them "ar", "hi" and "vi". Used by the Cantorel Nemotron
// row.
const Languages& listL() {
    static const Languages codes{"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko", "de", "fr", "es", "it",
                                 "pt",   "ru", "tr",      "ar",      "hi", "vi", "th", "id", "ms", "nl",
                                 "pl",   "uk", "cs",      "el",      "fi", "sv", "da", "no", "ro", "hu",
                                 "bg",   "hr", "sk",      "sl",      "lt", "lv", "et", "he", "fa", "ta"};
    return codes;
}
// The same seven codes as listA and listD in a third order, with "yue" placed right after the
// other Chinese entries.
const Languages& doubaoLanguages() {
    static const Languages codes{"auto", "zh-Hans", "zh-Hant", "yue", "en", "ja", "ko"};
    return codes;
}
// "auto" followed by every Whisper code: services that detect the language themselves.
const Languages& autoWhisperLanguages() {
    // The lambda runs once, during the static's initialisation, which lets the list be put
    // together in steps and still end up const.
    static const Languages codes = [] {
        Languages list{"auto"};
        const auto& whisper = SonatraDefaults::whisperLanguages();
        // The codes are appended in the order SonatraDefaults gives them and without any check for
        // duplicates, so a code repeated there is repeated here. "auto" stays first because it is
        // already in the list.
        list.insert(list.end(), whisper.begin(), whisper.end());
        return list;
    }();
    return codes;
}

// Shared options.

TranscriptionProviderOption sharedOption(std::string id, std::string_view labelKey, std::string_view descriptionKey,
                                         OptionType type, OptionValue defaultValue) {
    // Takes string table keys for the label and the description, whereas textOption and
    // booleanOption take finished text. The id is stored as given and is not localised. Type and
    // default value arrive separately and nothing here checks that they match, so a boolean type
    // must be paired with a boolean default by the caller.
    return {std::move(id), localized(labelKey), localized(descriptionKey), std::move(type), std::move(defaultValue)};
}

// Each of these shared options is a static built on first use, so its label is looked up once and
// the text then stays fixed. Callers get a const reference, and putting it into a row's option
// list makes a copy, so a change to one row's option does not reach the others.
const TranscriptionProviderOption& languageOption() {
    static const auto option = sharedOption("language", "TranscriptionOption.LanguageLabel", "TranscriptionOption.LanguageDescription",
                                            OptionType::language(), OptionValue::string("auto"));
    return option;
}
// Attached by whisperRow alone, which is also the one on-device builder that sets
// supportsTranslation to true. Keep the two in step when another model gains translation.
const TranscriptionProviderOption& translateOption() {
    static const auto option = sharedOption("translate_to_english", "TranscriptionOption.TranslateLabel",
                                            "TranscriptionOption.TranslateDescription", OptionType::boolean(), OptionValue::boolean(false));
    return option;
}
// Added by whisperRow directly and by mlxOptions for every engine except SenseVoice. Off by
// default.
const TranscriptionProviderOption& accuracyFirstOption() {
    static const auto option = sharedOption("accuracy_first", "TranscriptionOption.AccuracyFirstLabel",
                                            "TranscriptionOption.AccuracyFirstDescription", OptionType::boolean(), OptionValue::boolean(false));
    return option;
}
// Differs from granitePromptOption in its id and its wording: "recognition_context" here,
// "recognition_prompt" there. The two ids are separate settings, so merging the options would
// change the key under which one of them is known.
const TranscriptionProviderOption& qwenContextOption() {
    static const auto option = sharedOption("recognition_context", "TranscriptionOption.RecognitionContextLabel",
                                            "TranscriptionOption.RecognitionContextDescription", OptionType::text(), OptionValue::string(""));
    return option;
}
const TranscriptionProviderOption& granitePromptOption() {
    static const auto option = sharedOption("recognition_prompt", "TranscriptionOption.RecognitionPromptLabel",
                                            "TranscriptionOption.RecognitionPromptDescription", OptionType::text(), OptionValue::string(""));
    return option;
}
// Off by default. The Doubao row has an option with the same id, "enable_itn", but builds it with
// literal text and turns it on by default, so the two must not be swapped for one another.
const TranscriptionProviderOption& senseVoiceITNOption() {
    static const auto option = sharedOption("enable_itn", "TranscriptionOption.EnableITNLabel", "TranscriptionOption.EnableITNDescription",
                                            OptionType::boolean(), OptionValue::boolean(false));
    return option;
}

// Label and description are taken as finished text and are not looked up, so a string table key
// passed here would be shown as it is. The default is an empty string unless the caller gives one,
// as the Doubao row does for "resource_id".
TranscriptionProviderOption textOption(std::string id, std::string label, std::string description, std::string defaultText = "") {
    return {std::move(id), std::move(label), std::move(description), OptionType::text(), OptionValue::string(std::move(defaultText))};
}
// Unlike textOption it has no default for the last argument, so each row has to say whether the
// switch starts on. Deepgram's "smart_format" starts on, for example, and AssemblyAI's
// "speaker_labels" starts off.
TranscriptionProviderOption booleanOption(std::string id, std::string label, std::string description, bool defaultFlag) {
    return {std::move(id), std::move(label), std::move(description), OptionType::boolean(), OptionValue::boolean(defaultFlag)};
}
// Fixes the id to "endpoint" for the rows that use it, leaving just the description to vary.
// Soniox writes its options out instead: "endpoint" for batch and a second id,
// "realtime_endpoint", for its WebSocket address.
TranscriptionProviderOption endpointOption(std::string description) { return textOption("endpoint", "Endpoint", std::move(description)); }
TranscriptionProviderOption promptOption(std::string description) { return textOption("prompt", "Prompt", std::move(description)); }
// Uses the id "diarize" and starts off. ElevenLabs and Soniox name their switch
// "enable_speaker_diarization" and AssemblyAI "speaker_labels", so those rows call booleanOption
// themselves; the id is part of the row's data and not just a label.
TranscriptionProviderOption diarizeOption(std::string description) {
    return booleanOption("diarize", "Speaker Diarization", std::move(description), false);
}
// Built afresh on each call, unlike the static options above, and used by several cloud rows. The
// label and description are localised, while the id and the numbers are fixed.
TranscriptionProviderOption temperatureOption() {
    return {"temperature", localized("TranscriptionOption.TemperatureLabel"), localized("TranscriptionOption.TemperatureDescription"),
            OptionType::number(0, 1, 0.1), OptionValue::number(0)};
}

// Chooses options by engine, for both the MLX and the Cantorel rows. The language option always
// comes first. Three outcomes as examples: Qwen3 in the MLX table gets language, accuracy_first
// and recognition_context; Parakeet gets language and accuracy_first; SenseVoice gets language and
// enable_itn.
std::vector<TranscriptionProviderOption> mlxOptions(Engine engine) {
    std::vector<TranscriptionProviderOption> options{languageOption()};
    // Handled before the switch because SenseVoice must not receive the accuracy option that is
    // added for all the other engines. Moving this into the switch would give it that option as
    // well.
    if (engine == Engine::senseVoice) {
        options.push_back(senseVoiceITNOption());
        return options;
    }
    // Added ahead of the engine's own option, so the order in the list is language, accuracy, then
    // at most one extra.
    options.push_back(accuracyFirstOption());
    // The cases name exact engine values. cantorelQwen3 is a different value from qwen3ASR, so the
    // Cantorel Qwen3 rows fall to the default and get no recognition_context option.
    switch (engine) {
    case Engine::qwen3ASR: options.push_back(qwenContextOption()); break;
    case Engine::granite: options.push_back(granitePromptOption()); break;
    case Engine::cantorelNemotronStreaming:
        options.push_back(textOption("word_boost_phrases", "Word Boost Phrases",
                                     "Comma-separated phrases to bias recognition toward (Nemotron shallow-fusion)."));
        break;
    // Engines without an option of their own end here on purpose. A newly added engine does too,
    // without a compiler warning about an unhandled value, so check this switch whenever the
    // enumeration grows.
    default: break;
    }
    return options;
}

// The common last step for on-device rows: the display fields of the model are repeated on the
// provider row, and the model itself becomes the local backend. The provider id is passed
// separately because it may differ from the model id, as with "sensevoice" and "sensevoice-small".
TranscriptionProviderDescriptor localRow(LocalTranscriptionModelDescriptor model, std::string id, bool isRecommended,
                                         std::vector<TranscriptionProviderOption> options, bool dictionaryTerms, bool dictionaryContext) {
    TranscriptionProviderDescriptor row;
    row.id = std::move(id);
    // These fields are copied while the model is still whole. They have to stay above the line
    // that moves the model into the backend, since after the move its strings and lists are no
    // longer dependable.
    row.name = model.name;
    row.description = model.description;
    row.supportedLanguages = model.supportedLanguages;
    row.supportsTranslation = model.supportsTranslation;
    // Set for each local row whatever its engine, including the ones whose description speaks of
    // batch use. A model that must not be offered for realtime would need a parameter here.
    row.supportsRealtime = true;
    row.isRecommended = isRecommended;
    // The last use of the model in this function; the parameter was taken by value, so moving from
    // it leaves nothing of the caller's behind in a half-used state.
    row.backend = TranscriptionProviderBackend::local(std::move(model));
    row.availableOptions = std::move(options);
    row.supportsDictionaryTerms = dictionaryTerms;
    row.supportsDictionaryContext = dictionaryContext;
    return row;
}

// The system recogniser.

const TranscriptionProviderDescriptor& appleSpeechProvider() {
    // Built once and kept, with the lambda giving room to fill the model field by field. The list
    // builder copies the row, so the static itself stays unchanged.
    static const TranscriptionProviderDescriptor row = [] {
        LocalTranscriptionModelDescriptor model;
        model.id = "apple-speech";
        model.name = localized("TranscriptionProvider.SystemSpeech.Name");
        model.description = localized("TranscriptionProvider.SystemSpeech.Description");
        // The filename repeats the id, and the size below is 0 because this recogniser is not a
        // catalogue download. downloadSizeBytes is not assigned in this row.
        model.filename = "apple-speech";
        model.sizeMB = 0;
        model.isDirectory = false;
        model.engineType = Engine::appleSpeech;
        model.accuracyScore = 0.84;
        model.speedScore = 0.9;
        model.supportsTranslation = false;
        // pocketsphinx has the US English model only and cannot tell languages apart.
        model.supportedLanguages = {"en-US"};
        model.isCustom = false;
        model.artifactFormat = Format::systemSpeech;
        model.referenceURL = url(addresses::systemSpeechReference);
        // The model is moved in as the first argument, so the id is written out again as a literal
        // and not read from model.id, which may already have been emptied.
        auto provider = localRow(std::move(model), "apple-speech", true, {languageOption()}, true, true);
        return provider;
    }();
    return row;
}

// On-device Whisper models.

struct WhisperRow {
    // Becomes both the provider id and the model id, so the two are equal for Whisper rows. It is
    // spelled with hyphens throughout, unlike the variant: "openai-whisper-large-v3-turbo" goes
    // with the variant "large-v3_turbo".
    std::string_view id;
    Text name;
    Text description;
    // The exact variant name, which does three jobs in whisperRow: it ends the filename, it is
    // stored as the model variant, and it decides the language list. A changed underscore or
    // hyphen affects all three.
    std::string_view variant;
    std::int64_t sizeMB;
    // Empty when no exact byte count is given, as for the large v3 turbo row, which still has its
    // rough sizeMB. Readers must handle the empty case and not take it for a size of zero.
    std::optional<std::int64_t> downloadSizeBytes;
    double accuracy;
    double speed;
    bool recommended;
};

// Fills in what the Whisper rows share: the engine, the managed artifact format, translation, the
// option list and support for dictionary terms and context. Just the values that differ come from
// the entry.
TranscriptionProviderDescriptor whisperRow(const WhisperRow& entry) {
    LocalTranscriptionModelDescriptor model;
    model.id = std::string(entry.id);
    model.name = resolved(entry.name);
    model.description = resolved(entry.description);
    // For the variant "base" this gives "openai_whisper-base", and for "large-v3_turbo" it gives
    // "openai_whisper-large-v3_turbo". The prefix has an underscore, unlike the ids in the table,
    // so the filename cannot be derived from the id.
    model.filename = "openai_whisper-" + std::string(entry.variant);
    model.sizeMB = entry.sizeMB;
    model.downloadSizeBytes = entry.downloadSizeBytes;
    model.isDirectory = true;
    model.engineType = Engine::coreWhisper;
    model.accuracyScore = entry.accuracy;
    model.speedScore = entry.speed;
    model.supportsTranslation = true;
    // Compares whole names, not prefixes. The two large v3 variants get the complete Whisper list,
    // while "tiny", "base", "small" and "medium" get the seven entries of listA. A new large
    // variant gets the short list until it is added here.
    const bool multilingual = entry.variant == "large-v3" || entry.variant == "large-v3_turbo";
    model.supportedLanguages = multilingual ? SonatraDefaults::whisperLanguages() : listA();
    model.isCustom = false;
    model.coreWhisperModelVariant = std::string(entry.variant);
    model.artifactFormat = Format::coreWhisperManaged;
    // The Whisper rows point at one shared repository page; the variant is what tells the models
    // apart inside it.
    model.referenceURL = hubPage(addresses::whisperModelsRepository);
    return localRow(std::move(model), std::string(entry.id), entry.recommended,
                    {languageOption(), translateOption(), accuracyFirstOption()}, true, true);
}

// On-device MLX checkpoints from the model hub.

struct MLXRow {
    // The provider id. It also serves as the model id and the filename when modelID and filename
    // are left empty, which is how most rows are written, so changing an id can change the other
    // two as well.
    std::string_view id;
    Text name;
    Text description;
    std::string_view filename;  // empty: the id
    Engine engine;
    std::int64_t sizeMB;
    std::int64_t downloadSizeBytes;
    double accuracy;
    double speed;
    bool recommended;
    // A reference, so the list must stay alive until mlxRow has copied it into the model. The
    // lists above are statics and meet this; a list written inline in a row would not be a good
    // fit here.
    const Languages& languages;
    bool dictionaryTerms;
    bool dictionaryContext;
    // The repository stored on the model, while referenceRepository is used just for the page the
    // user can open. For "sensevoice" they are "mlx-community/SenseVoiceSmall" and
    // "FunAudioLLM/SenseVoiceSmall". Both are string views next to each other, so swapping them
    // compiles.
    std::string_view repository;
    std::string_view referenceRepository;
    // Last and with a default, so rows can leave it out. It is given where the model must have a
    // different id from the provider, as in the SenseVoice row.
    std::string_view modelID = {};  // empty: the id
};

// Expands an MLX row and picks its options by engine through mlxOptions. Translation is switched
// off for the whole group, so a model's own ability to translate, even if its description mentions
// it, does not show up as a flag.
TranscriptionProviderDescriptor mlxRow(const MLXRow& entry) {
    LocalTranscriptionModelDescriptor model;
    // Has to be settled before the filename, which falls back to model.id. For
    // "qwen3-asr-0.6b-4bit" nothing is overridden and provider id, model id and filename are all
    // the same.
    model.id = std::string(entry.modelID.empty() ? entry.id : entry.modelID);
    model.name = resolved(entry.name);
    model.description = resolved(entry.description);
    // An empty filename falls back to the model id, so to modelID if one was given and otherwise
    // to the row's id. The Cohere row sets just the filename: its model id stays
    // "cohere-transcribe" and the filename is "cohere-transcribe-03-2026-mlx-fp16".
    model.filename = entry.filename.empty() ? model.id : std::string(entry.filename);
    model.sizeMB = entry.sizeMB;
    model.downloadSizeBytes = entry.downloadSizeBytes;
    model.isDirectory = true;
    model.engineType = entry.engine;
    model.accuracyScore = entry.accuracy;
    model.speedScore = entry.speed;
    model.supportsTranslation = false;
    model.supportedLanguages = entry.languages;
    model.isCustom = false;
    model.artifactFormat = Format::mlxCheckpointDirectory;
    model.mlxRepositoryID = std::string(entry.repository);
    model.referenceURL = hubPage(entry.referenceRepository);
    // The arguments after the model are read from the entry and not from the model, so moving the
    // model in the same call cannot disturb them, whatever order they are evaluated in.
    return localRow(std::move(model), std::string(entry.id), entry.recommended, mlxOptions(entry.engine), entry.dictionaryTerms,
                    entry.dictionaryContext);
}

// Models run through the Cantorel engines.

struct CantorelRow {
    // Provider id, model id and filename in one. The "cantorel-" prefix keeps these ids apart from
    // the MLX rows for the same model family: "qwen3-asr-0.6b-4bit" there,
    // "cantorel-qwen3-asr-0.6b-mlx-4bit" here.
    std::string_view id;
    // Name and description are plain views and not Text, so this table has no way to ask for a
    // localised string. Change the type and use resolved in cantorelRow if a row needs one.
    std::string_view name;
    std::string_view description;
    Engine engine;
    std::int64_t sizeMB;
    double accuracy;
    double speed;
    const Languages& languages;
    bool dictionaryTerms;
    std::string_view repository;
};

// Works like mlxRow with fewer choices: rows of this group are never recommended, offer no
// dictionary context and leave downloadSizeBytes unassigned, so just the rough size in megabytes
// is known for them.
TranscriptionProviderDescriptor cantorelRow(const CantorelRow& entry) {
    LocalTranscriptionModelDescriptor model;
    model.id = std::string(entry.id);
    model.name = std::string(entry.name);
    model.description = std::string(entry.description);
    model.filename = model.id;
    model.sizeMB = entry.sizeMB;
    model.isDirectory = true;
    model.engineType = entry.engine;
    model.accuracyScore = entry.accuracy;
    model.speedScore = entry.speed;
    model.supportsTranslation = false;
    model.supportedLanguages = entry.languages;
    model.isCustom = false;
    model.artifactFormat = Format::cantorelModule;
    // The repository goes into the same field the MLX rows use, even when it holds a CoreML model
    // such as "tarnfeld/Qwen3-ASR-CoreML". Tell the groups apart by artifactFormat or engineType,
    // not by whether this field is filled.
    model.mlxRepositoryID = std::string(entry.repository);
    model.referenceURL = hubPage(entry.repository);
    return localRow(std::move(model), std::string(entry.id), false, mlxOptions(entry.engine), entry.dictionaryTerms, false);
}

// The local speech server: reached over the loopback interface like a cloud service.

TranscriptionProviderDescriptor localServerRow() {
    // The server is described with the cloud descriptor because it is spoken to over HTTP and
    // WebSocket. Its backend is therefore a cloud one, and code that sorts providers by backend
    // alone will count it among the cloud services. No key or console address is assigned.
    CloudTranscriptionProviderDescriptor server;
    server.baseURL = url(addresses::localServerBaseURL);
    server.realtimeBaseURL = url(addresses::localServerRealtimeURL);
    // Each default has to be the id of an entry in the matching list below. The batch default is
    // the first batch model and the realtime default the first realtime model.
    server.defaultBatchModel = "qwen3-asr-0.6b-mlx-int4";
    server.defaultRealtimeModel = "parakeet-eou-120m-coreml-int8";
    server.batchAPI = BatchAPI::openAICompatible;
    server.realtimeAPI = RealtimeAPI::openAI;
    // The lists are kept as statics and copied into the descriptor, so the row owns its own copy.
    // A model that works both ways is listed twice, and its display name may differ: the small
    // Qwen3 model is marked "Adaptive Preview" in the realtime list.
    static const std::vector<TranscriptionProviderModelOption> batchModels{
        {"qwen3-asr-0.6b-mlx-int4", "Qwen3 ASR 0.6B (MLX 4-bit)"},
        {"qwen3-asr-1.7b-mlx-int8", "Qwen3 ASR 1.7B (MLX 8-bit)"},
        {"qwen3-asr-coreml", "Qwen3 ASR (CoreML)"},
        {"parakeet-tdt-v3-coreml-int8-30s", "Parakeet TDT v3 (30s)"},
        {"parakeet-tdt-v3-coreml-int8-ios-5s", "Parakeet TDT v3 (5s)"},
        {"parakeet-eou-120m-coreml-int8", "Parakeet Streaming EOU"},
        {"nemotron-3.5-asr-streaming-0.6b-coreml-int8", "Nemotron Streaming 0.6B"},
        {"omnilingual-asr-ctc-300m-coreml-int8-10s", "Omnilingual 300M"},
    };
    static const std::vector<TranscriptionProviderModelOption> realtimeModels{
        {"parakeet-eou-120m-coreml-int8", "Parakeet Streaming EOU"},
        {"nemotron-3.5-asr-streaming-0.6b-coreml-int8", "Nemotron Streaming 0.6B"},
        {"qwen3-asr-0.6b-mlx-int4", "Qwen3 ASR 0.6B (Adaptive Preview)"},
    };
    server.batchModelOptions = batchModels;
    server.realtimeModelOptions = realtimeModels;

    TranscriptionProviderDescriptor row;
    row.id = "cantorel-local-server";
    row.name = "Cantorel Server (Local)";
    row.description =
        "The Cantorel engines' on-device server with an OpenAI-compatible interface: start the server on this machine, then "
        "select this provider. It serves every Cantorel recognition model through HTTP batch requests and WebSocket realtime "
        "streaming.";
    row.supportedLanguages = listJ();
    row.supportsTranslation = false;
    row.supportsRealtime = true;
    row.isRecommended = false;
    // Moves the finished descriptor, so any further server field has to be set above this line.
    row.backend = TranscriptionProviderBackend::cloud(std::move(server));
    row.availableOptions = {languageOption(),
                            endpointOption("Optional override of the local server's HTTP or WebSocket endpoint.")};
    row.supportsDictionaryTerms = false;
    row.supportsDictionaryContext = false;
    return row;
}

// Cloud speech services.

struct CloudFlags {
    // The flags are filled by position, in the order translation, realtime, dictionary terms,
    // dictionary context. Deepgram's {false, true, true, true} means no translation but the other
    // three. Inserting or reordering a member would still compile and silently change the meaning
    // of each row.
    bool translation;
    bool realtime;
    bool dictionaryTerms;
    bool dictionaryContext;
};

struct CloudRow {
    // Stays a view although the rows are returned from cloudRows by value; this works because the
    // ids are string literals and outlive the function.
    std::string_view id;
    Text name;
    Text description;
    // Held by value, unlike the reference in the on-device rows. The Deepgram row writes its list
    // inline and the rows leave the function that creates them, so a reference could be left
    // pointing at a list that is gone.
    Languages languages;
    CloudFlags flags;
    CloudTranscriptionProviderDescriptor service;
    std::vector<TranscriptionProviderOption> options;
};

// Copies from a const row, so the row is unchanged afterwards. Cloud rows are never recommended.
// Translation, realtime and dictionary support come from the row's flags alone and are not worked
// out from the models or APIs in the service, so both must be edited together.
TranscriptionProviderDescriptor cloudRow(const CloudRow& entry) {
    TranscriptionProviderDescriptor row;
    row.id = std::string(entry.id);
    row.name = resolved(entry.name);
    row.description = resolved(entry.description);
    row.supportedLanguages = entry.languages;
    row.supportsTranslation = entry.flags.translation;
    row.supportsRealtime = entry.flags.realtime;
    row.isRecommended = false;
    row.backend = TranscriptionProviderBackend::cloud(entry.service);
    row.availableOptions = entry.options;
    row.supportsDictionaryTerms = entry.flags.dictionaryTerms;
    row.supportsDictionaryContext = entry.flags.dictionaryContext;
    return row;
}

// Returns the rows by value, with names still as Text for cloudRow to resolve. Some option labels
// are already localised here, because the option builders look them up straight away. An address
// that does not parse throws out of this function before any row is returned.
std::vector<CloudRow> cloudRows() {
    // One list for both uses: the Aliyun row copies it into its batch and its realtime options, so
    // a model added here is offered in both places. The default, "fun-asr-realtime", is not the
    // first entry, so the default must be read from its own field.
    const std::vector<TranscriptionProviderModelOption> aliyunModels{
        {"qwen3-asr-flash-realtime", "Qwen3 ASR Flash Realtime"},
        {"qwen3-asr-flash-realtime-2026-02-10", "Qwen3 ASR Flash Realtime (2026-02-10)"},
        {"qwen3-asr-flash-realtime-2025-10-27", "Qwen3 ASR Flash Realtime (2025-10-27)"},
        {"qwen3.5-omni-flash-realtime", "Qwen3.5 Omni Flash Realtime"},
        {"qwen3.5-omni-plus-realtime", "Qwen3.5 Omni Plus Realtime"},
        {"qwen-omni-turbo-realtime", "Qwen Omni Turbo Realtime"},
        {"fun-asr-realtime", "Fun ASR Realtime"},
        {"fun-asr-realtime-2026-02-28", "Fun ASR Realtime (2026-02-28)"},
        {"fun-asr-realtime-2025-11-07", "Fun ASR Realtime (2025-11-07)"},
        {"fun-asr-realtime-2025-09-15", "Fun ASR Realtime (2025-09-15)"},
        {"fun-asr-flash-8k-realtime", "Fun ASR Flash 8k Realtime"},
        {"fun-asr-flash-8k-realtime-2026-01-28", "Fun ASR Flash 8k Realtime (2026-01-28)"},
        {"paraformer-realtime-v2", "Paraformer Realtime V2"},
        {"paraformer-realtime-v1", "Paraformer Realtime V1"},
        {"paraformer-realtime-8k-v2", "Paraformer Realtime 8k V2"},
        {"paraformer-realtime-8k-v1", "Paraformer Realtime 8k V1"},
    };
    // Services are filled with designated initialisers, which must follow the order in which the
    // descriptor declares its members. A member left out keeps the descriptor's own default;
    // Cartesia, for instance, names no realtime model. Each default model id in these rows also
    // appears in the option list beside it, though not always first: GLM defaults to "glm-asr-1",
    // its second entry. Renaming or removing a model means changing both. In the Doubao row the
    // default "resource_id" repeats the default model id and has to be changed with it.
    return {
        {"openai-transcription", key("TranscriptionProvider.OpenAITranscription.Name"),
         key("TranscriptionProvider.OpenAITranscription.Description"), listA(), {true, true, true, true},
         {.baseURL = url(addresses::openAIBaseURL),
          .defaultBatchModel = "gpt-4o-mini-transcribe",
          .defaultRealtimeModel = "gpt-4o-realtime-transcribe",
          .apiKeyURL = url(addresses::openAIKeys),
          .consoleURL = url(addresses::openAIConsole),
          .batchAPI = BatchAPI::openAICompatible,
          .realtimeAPI = RealtimeAPI::openAI,
          .batchModelOptions = {{"gpt-4o-mini-transcribe", "GPT-4o Mini Transcribe"},
                                {"gpt-4o-transcribe", "GPT-4o Transcribe"},
                                {"gpt-4o-transcribe-diarize", "GPT-4o Transcribe Diarize"},
                                {"whisper-1", "Whisper-1"}},
          .realtimeModelOptions = {{"gpt-4o-realtime-transcribe", "GPT-4o Realtime Transcribe"},
                                   {"gpt-4o-mini-realtime-transcribe", "GPT-4o Mini Realtime Transcribe"},
                                   {"gpt-realtime-whisper", "GPT Realtime Whisper"}}},
         {languageOption(), promptOption("Optional prompt or glossary hint for the transcription model."), temperatureOption(),
          {"chunk_pseudo_realtime", localized("TranscriptionOption.ChunkPseudoRealtimeLabel"),
           localized("TranscriptionOption.ChunkPseudoRealtimeDescription"), OptionType::boolean(), OptionValue::boolean(false)},
          endpointOption("Optional OpenAI transcription or realtime endpoint override.")}},
        {"cartesia", literal("Cartesia"), literal("Cloud ASR through Cartesia's Ink Whisper transcription model."),
         autoWhisperLanguages(), {false, false, false, false},
         {.baseURL = url(addresses::cartesiaBaseURL),
          .defaultBatchModel = "ink-whisper",
          .apiKeyURL = url(addresses::cartesiaKeys),
          .consoleURL = url(addresses::cartesiaKeys),
          .batchAPI = BatchAPI::cartesiaInk,
          .batchModelOptions = {{"ink-whisper", "Ink Whisper"}}},
         {languageOption(), endpointOption("Optional Cartesia transcription endpoint override.")}},
        {"elevenlabs", literal("ElevenLabs"), literal("Cloud ASR through ElevenLabs Scribe."), autoWhisperLanguages(),
         {false, false, true, false},
         {.baseURL = url(addresses::elevenLabsBaseURL),
          .defaultBatchModel = "scribe_v2",
          .defaultRealtimeModel = "scribe_v2",
          .apiKeyURL = url(addresses::elevenLabsKeys),
          .consoleURL = url(addresses::elevenLabsKeys),
          .batchAPI = BatchAPI::elevenLabsScribe,
          .batchModelOptions = {{"scribe_v2", "Scribe V2"}},
          .realtimeModelOptions = {{"scribe_v2", "Scribe V2"}}},
         {languageOption(),
          booleanOption("enable_speaker_diarization", "Speaker Diarization", "Enable multi-speaker labeling when the provider supports it.",
                        false),
          endpointOption("Optional ElevenLabs transcription or realtime endpoint override.")}},
        {"groq", literal("Groq"), literal("OpenAI-compatible cloud transcription through Groq."), autoWhisperLanguages(),
         {false, false, true, true},
         {.baseURL = url(addresses::groqBaseURL),
          .defaultBatchModel = "whisper-large-v3-turbo",
          .apiKeyURL = url(addresses::groqKeys),
          .consoleURL = url(addresses::groqKeys),
          .batchAPI = BatchAPI::openAICompatible,
          .batchModelOptions = {{"whisper-large-v3-turbo", "Whisper Large V3 Turbo"}, {"whisper-large-v3", "Whisper Large V3"}}},
         {languageOption(), promptOption("Optional prompt or glossary hint."), temperatureOption(),
          endpointOption("Optional Groq transcription endpoint override.")}},
        {"mistral", literal("Mistral AI"), literal("Cloud transcription through Mistral Voxtral models."), autoWhisperLanguages(),
         {false, false, true, false},
         {.baseURL = url(addresses::mistralBaseURL),
          .defaultBatchModel = "voxtral-mini-latest",
          .defaultRealtimeModel = "voxtral-mini-latest",
          .consoleURL = url(addresses::mistralConsole),
          .batchAPI = BatchAPI::mistralTranscriptions,
          .batchModelOptions = {{"voxtral-mini-latest", "Voxtral Mini Latest"}},
          .realtimeModelOptions = {{"voxtral-mini-latest", "Voxtral Mini Latest"}}},
         {languageOption(), temperatureOption(), diarizeOption("Enable multi-speaker diarization."),
          textOption("context_bias", "Context Bias", "Optional comma-separated bias terms or domain phrases."),
          endpointOption("Optional Mistral transcription or realtime endpoint override.")}},
        {"soniox", literal("Soniox"), literal("Cloud transcription through Soniox STT."), autoWhisperLanguages(),
         {true, true, true, true},
         {.baseURL = url(addresses::sonioxBaseURL),
          .realtimeBaseURL = url(addresses::sonioxRealtimeURL),
          .defaultBatchModel = "stt-async-v5",
          .defaultRealtimeModel = "stt-rt-v5",
          .consoleURL = url(addresses::sonioxConsole),
          .batchAPI = BatchAPI::sonioxTranscriptions,
          .realtimeAPI = RealtimeAPI::soniox,
          .batchModelOptions = {{"stt-async-v5", "STT Async V5"}},
          .realtimeModelOptions = {{"stt-rt-v5", "STT RT V5"}}},
         {booleanOption("language_hints_strict", "Strict Language Hints", "Restrict recognition to the chosen language hints.", false),
          textOption("context_terms", "Context Terms", "Comma or newline separated context terms."),
          textOption("context_description", "Context Description", "Free-form description of the domain or conversation context."),
          booleanOption("enable_speaker_diarization", "Speaker Diarization", "Enable speaker diarization.", false),
          booleanOption("enable_language_identification", "Language Identification", "Let Soniox identify languages while transcribing.",
                        false),
          textOption("endpoint", "Batch Endpoint", "Optional Soniox batch transcription endpoint override."),
          textOption("realtime_endpoint", "Realtime Endpoint", "Optional Soniox realtime WebSocket endpoint override.")}},
        {"deepgram", key("TranscriptionProvider.Deepgram.Name"), key("TranscriptionProvider.Deepgram.Description"),
         {"auto", "en", "zh-Hans", "zh-Hant", "ja", "ko"}, {false, true, true, true},
         {.baseURL = url(addresses::deepgramBaseURL),
          .defaultBatchModel = "nova-3",
          .defaultRealtimeModel = "nova-3",
          .apiKeyURL = url(addresses::deepgramKeys),
          .consoleURL = url(addresses::deepgramConsole),
          .batchAPI = BatchAPI::deepgramListen,
          .realtimeAPI = RealtimeAPI::deepgram,
          .batchModelOptions = {{"nova-3", "Nova 3"}, {"nova-2", "Nova 2"}, {"enhanced", "Enhanced"}},
          .realtimeModelOptions = {{"nova-3", "Nova 3"}, {"nova-2", "Nova 2"}}},
         {languageOption(), booleanOption("smart_format", "Smart Format", "Enable punctuation and formatting normalization.", true),
          booleanOption("punctuate", "Punctuate", "Add punctuation to the transcript.", true), diarizeOption("Enable speaker diarization."),
          endpointOption("Optional Deepgram transcription or realtime endpoint override.")}},
        {"assemblyai", literal("AssemblyAI"), literal("Cloud transcription through AssemblyAI Universal speech models."),
         autoWhisperLanguages(), {false, false, true, false},
         {.baseURL = url(addresses::assemblyAIBaseURL),
          .defaultBatchModel = "universal-3-pro",
          .defaultRealtimeModel = "universal-streaming",
          .consoleURL = url(addresses::assemblyAIConsole),
          .batchAPI = BatchAPI::assemblyAITranscript,
          .batchModelOptions = {{"universal-3-pro", "Universal 3 Pro"}},
          .realtimeModelOptions = {{"universal-streaming", "Universal Streaming"}}},
         {{"language_code", localized("TranscriptionOption.LanguageLabel"), localized("TranscriptionOption.LanguageDescription"),
           OptionType::language(), OptionValue::string("auto")},
          booleanOption("speaker_labels", "Speaker Labels", "Enable speaker labeling.", false),
          endpointOption("Optional AssemblyAI transcription or realtime endpoint override.")}},
        {"fireworks", literal("Fireworks AI"), literal("OpenAI-compatible cloud transcription through Fireworks AI."),
         autoWhisperLanguages(), {true, false, true, true},
         {.baseURL = url(addresses::fireworksBaseURL),
          .defaultBatchModel = "whisper-v3",
          .defaultRealtimeModel = "whisper-v3",
          .consoleURL = url(addresses::fireworksConsole),
          .batchAPI = BatchAPI::openAICompatible,
          .batchModelOptions = {{"whisper-v3", "Whisper V3"}},
          .realtimeModelOptions = {{"whisper-v3", "Whisper V3"}}},
         {languageOption(), promptOption("Optional prompt or vocabulary bias."), temperatureOption(),
          diarizeOption("Enable diarization when supported."),
          endpointOption("Optional Fireworks transcription or realtime endpoint override.")}},
        {"doubao", key("TranscriptionProvider.Doubao.Name"), key("TranscriptionProvider.Doubao.Description"), doubaoLanguages(),
         {false, false, true, true},
         {.baseURL = url(addresses::doubaoBaseURL),
          .realtimeBaseURL = url(addresses::doubaoRealtimeURL),
          .defaultBatchModel = "volc.seedasr.sauc.duration",
          .defaultRealtimeModel = "volc.seedasr.sauc.duration",
          .consoleURL = url(addresses::doubaoConsole),
          .batchAPI = BatchAPI::doubaoOpenSpeech,
          .realtimeAPI = RealtimeAPI::doubao,
          .batchModelOptions = {{"volc.seedasr.sauc.duration", "Doubao ASR 2.0 (Hourly)"},
                                {"volc.bigasr.sauc.duration", "Doubao ASR 1.0 (Hourly)"},
                                {"volc.bigasr.auc_turbo", "Doubao Flash Recognition Turbo"},
                                {"volc.seedasr.auc", "Doubao Flash Recognition V2"},
                                {"volc.bigasr.auc", "Doubao Flash Recognition V1"}},
          .realtimeModelOptions = {{"volc.seedasr.sauc.duration", "Doubao ASR 2.0 (Realtime)"},
                                   {"volc.bigasr.sauc.duration", "Doubao ASR 1.0 (Realtime)"}},
          .credentialFields = {{"app-key", "App Key", "Paste Doubao app key", false},
                               {"access-token", "Access Token", "Paste access token", true}}},
         {languageOption(),
          textOption("resource_id", "Resource ID", "Optional override for Volcengine resource routing.", "volc.seedasr.sauc.duration"),
          booleanOption("enable_itn", "Enable ITN", "Normalize spoken numbers and similar expressions.", true),
          booleanOption("enable_punc", "Punctuate", "Enable punctuation in the transcript.", true),
          booleanOption("enable_ddc", "Endpoint Detection", "Enable utterance boundary detection.", true),
          endpointOption("Optional Doubao endpoint override for batch and realtime.")}},
        {"glm-asr", literal("GLM ASR"), literal("Multipart cloud transcription through Zhipu GLM ASR."), autoWhisperLanguages(),
         {false, false, false, false},
         {.baseURL = url(addresses::glmBaseURL),
          .defaultBatchModel = "glm-asr-1",
          .consoleURL = url(addresses::glmConsole),
          .batchAPI = BatchAPI::glmTranscriptions,
          .batchModelOptions = {{"glm-asr-2512", "GLM-ASR-2512"}, {"glm-asr-1", "GLM-ASR-1"}}},
         {endpointOption("Optional GLM transcription endpoint override."), promptOption("Optional recognition prompt or glossary hint.")}},
        {"aliyun-bailian-asr", literal("Aliyun Bailian ASR"),
         literal("Aliyun Bailian ASR with realtime Qwen/Fun models and compatible short-audio routing."), autoWhisperLanguages(),
         {false, true, true, true},
         {.baseURL = url(addresses::aliyunBaseURL),
          .realtimeBaseURL = url(addresses::aliyunRealtimeURL),
          .defaultBatchModel = "fun-asr-realtime",
          .defaultRealtimeModel = "fun-asr-realtime",
          .consoleURL = url(addresses::aliyunConsole),
          .batchAPI = BatchAPI::aliyunBailian,
          .realtimeAPI = RealtimeAPI::aliyunBailian,
          .batchModelOptions = aliyunModels,
          .realtimeModelOptions = aliyunModels},
         {endpointOption("Optional Aliyun transcription or realtime endpoint override.")}},
        {"stepfun-asr", literal("StepFun ASR"), literal("StepFun ASR with SSE batch transcription and realtime WebSocket streaming."),
         autoWhisperLanguages(), {false, true, true, true},
         {.baseURL = url(addresses::stepFunBaseURL),
          .realtimeBaseURL = url(addresses::stepFunRealtimeURL),
          .defaultBatchModel = "stepaudio-2.5-asr",
          .defaultRealtimeModel = "step-asr-1.1-stream",
          .consoleURL = url(addresses::stepFunConsole),
          .batchAPI = BatchAPI::stepFunSSE,
          .realtimeAPI = RealtimeAPI::stepFun,
          .batchModelOptions = {{"stepaudio-2.5-asr", "StepAudio 2.5 ASR (SSE)"},
                                {"stepaudio-2-asr-pro", "StepAudio 2 ASR Pro (SSE)"},
                                {"step-asr-1.1-stream", "Step ASR 1.1 Stream"}},
          .realtimeModelOptions = {{"step-asr-1.1-stream", "Step ASR 1.1 Stream"}}},
         {endpointOption("Optional StepFun SSE or realtime endpoint override.")}},
    };
}

}  // namespace

namespace detail {

// Expands the tables afresh on each call and returns a list the caller owns. The order of the
// blocks is the order of the result: system recogniser, Whisper, MLX, cloud, local server,
// Cantorel. An exception from any row leaves the caller without a list.
std::vector<TranscriptionProviderDescriptor> buildTranscriptionProviders() {
    std::vector<TranscriptionProviderDescriptor> rows;

    rows.push_back(appleSpeechProvider());

    // The fields are positional: id, name, description, variant, megabytes, bytes, accuracy,
    // speed, recommended. The megabytes are the bytes rounded up, sometimes coarsely: 76635397
    // bytes is given as 77, but 486487465 as 500. Use the byte count where an exact figure
    // matters. Base is the one recommended row here.
    const WhisperRow whisper[] = {
        {"openai-whisper-tiny", literal("Whisper Tiny (Local)"),
         literal("Entry-level on-device Whisper download for quick, rough transcripts on this device."), "tiny", 77, 76635397, 0.62,
         0.95, false},
        {"openai-whisper-base", key("TranscriptionProvider.OpenAIWhisperBase.Name"),
         key("TranscriptionProvider.OpenAIWhisperBase.Description"), "base", 150, 146719453, 0.78, 0.82, true},
        {"openai-whisper-small", key("TranscriptionProvider.OpenAIWhisperSmall.Name"),
         key("TranscriptionProvider.OpenAIWhisperSmall.Description"), "small", 500, 486487465, 0.86, 0.62, false},
        {"openai-whisper-medium", literal("Whisper Medium (Local)"),
         literal("Accuracy-oriented on-device Whisper model for machines that can afford a heavier local load."), "medium", 1530,
         1529654233, 0.9, 0.48, false},
        {"openai-whisper-large-v3-turbo", key("TranscriptionProvider.OpenAIWhisperLargeV3Turbo.Name"),
         key("TranscriptionProvider.OpenAIWhisperLargeV3Turbo.Description"), "large-v3_turbo", 1549, std::nullopt, 0.88, 0.7, false},
        {"openai-whisper-large-v3", key("TranscriptionProvider.OpenAIWhisperLargeV3.Name"),
         key("TranscriptionProvider.OpenAIWhisperLargeV3.Description"), "large-v3", 3100, 3090319899, 0.92, 0.4, false},
    };
    for (const auto& entry : whisper) rows.push_back(whisperRow(entry));

    // Kept as a named reference for the single row that needs it, the Parakeet v3 model; the other
    // Parakeet rows of this table are English only and use listI.
    const auto& parakeetV3 = SonatraDefaults::parakeetV3Languages();
    // Empty braces after the description mean that the filename follows the model id. Megabytes
    // are the byte count divided by a million and rounded up, so 712781279 bytes gives 713 and
    // 2509044141 gives 2510; keep to this when adding a row. The last two flags before the
    // repository are dictionary terms and dictionary context, and the Parakeet rows have neither.
    // Two rows are recommended: Qwen3 0.6B in 4 bits and Parakeet v3.
    const MLXRow mlx[] = {
        {"qwen3-asr-0.6b-4bit", literal("Qwen3 ASR 0.6B (4bit)"),
         literal("Compact Qwen3-ASR variant for multilingual recognition on lower-memory Macs."), {}, Engine::qwen3ASR, 713, 712781279,
         0.84, 0.82, true, listB(), true, true, "mlx-community/Qwen3-ASR-0.6B-4bit", "Qwen/Qwen3-ASR-0.6B"},
        {"qwen3-asr-0.6b-6bit", literal("Qwen3 ASR 0.6B (6bit)"),
         literal("Sharper multilingual Qwen3-ASR output with a moderate memory increase over 4-bit."), {}, Engine::qwen3ASR, 862,
         861777567, 0.86, 0.78, false, listB(), true, true, "mlx-community/Qwen3-ASR-0.6B-6bit", "Qwen/Qwen3-ASR-0.6B"},
        {"qwen3-asr-0.6b-8bit", literal("Qwen3 ASR 0.6B (8bit)"),
         literal("Higher-precision Qwen3-ASR 0.6B variant for users prioritizing quality over footprint."), {}, Engine::qwen3ASR, 1011,
         1010773761, 0.88, 0.72, false, listB(), true, true, "mlx-community/Qwen3-ASR-0.6B-8bit", "Qwen/Qwen3-ASR-0.6B"},
        {"qwen3-asr-0.6b-bf16", literal("Qwen3 ASR 0.6B (bf16)"),
         literal("Full-precision Qwen3-ASR 0.6B for the best quality this smaller family can offer."), {}, Engine::qwen3ASR, 1570,
         1569438434, 0.9, 0.64, false, listB(), true, true, "mlx-community/Qwen3-ASR-0.6B-bf16", "Qwen/Qwen3-ASR-0.6B"},
        {"qwen3-asr-1.7b-4bit", literal("Qwen3 ASR 1.7B (4bit)"),
         literal("Larger Qwen3-ASR family entry with stronger multilingual accuracy than the 0.6B line."), {}, Engine::qwen3ASR, 1608,
         1607633106, 0.9, 0.62, false, listB(), true, true, "mlx-community/Qwen3-ASR-1.7B-4bit", "Qwen/Qwen3-ASR-1.7B"},
        {"qwen3-asr-1.7b-6bit", literal("Qwen3 ASR 1.7B (6bit)"),
         literal("High-quality 1.7B Qwen3-ASR checkpoint with a practical quality-to-memory balance."), {}, Engine::qwen3ASR, 2038,
         2037746046, 0.92, 0.58, false, listB(), true, true, "mlx-community/Qwen3-ASR-1.7B-6bit", "Qwen/Qwen3-ASR-1.7B"},
        {"qwen3-asr-1.7b-8bit", literal("Qwen3 ASR 1.7B (8bit)"),
         literal("Higher-precision 1.7B Qwen3-ASR for stronger recognition when memory budget allows."), {}, Engine::qwen3ASR, 2468,
         2467859030, 0.93, 0.52, false, listB(), true, true, "mlx-community/Qwen3-ASR-1.7B-8bit", "Qwen/Qwen3-ASR-1.7B"},
        {"qwen3-asr-1.7b-bf16", literal("Qwen3 ASR 1.7B (bf16)"),
         literal("Full-precision flagship Qwen3-ASR checkpoint for maximum quality in the family."), {}, Engine::qwen3ASR, 4081,
         4080710353, 0.94, 0.46, false, listB(), true, true, "mlx-community/Qwen3-ASR-1.7B-bf16", "Qwen/Qwen3-ASR-1.7B"},
        {"voxtral-realtime-mini-4b-4bit", literal("Voxtral Realtime Mini 4B (4bit)"),
         literal("Streaming-friendly Voxtral variant for multilingual speech recognition with the smallest footprint in this family."),
         {}, Engine::voxtral, 3149, 3148833321, 0.88, 0.72, false, listC(), true, false,
         "mlx-community/Voxtral-Mini-4B-Realtime-2602-4bit", "mistralai/Voxtral-Mini-4B-Realtime-2602"},
        {"voxtral-realtime-mini-4b-6bit", literal("Voxtral Realtime Mini 4B (6bit)"),
         literal("Realtime Voxtral variant that balances latency, quality, and memory use."), {}, Engine::voxtral, 3625, 3624337564,
         0.89, 0.68, false, listC(), true, false, "mlx-community/Voxtral-Mini-4B-Realtime-6bit",
         "mistralai/Voxtral-Mini-4B-Realtime-2602"},
        {"voxtral-realtime-mini-4b-fp16", literal("Voxtral Realtime Mini 4B (fp16)"),
         literal("Full-precision Voxtral realtime model for the strongest streaming quality in this lineup."), {}, Engine::voxtral, 8886,
         8885525001, 0.9, 0.54, false, listC(), true, false, "mlx-community/Voxtral-Mini-4B-Realtime-2602-fp16",
         "mistralai/Voxtral-Mini-4B-Realtime-2602"},
        {"sensevoice", key("TranscriptionProvider.SenseVoice.Name"), key("TranscriptionProvider.SenseVoice.Description"),
         "sensevoice-small", Engine::senseVoice, 937, 936491235, 0.76, 0.9, false, listD(), true, false, "mlx-community/SenseVoiceSmall",
         "FunAudioLLM/SenseVoiceSmall", "sensevoice-small"},
        {"glm-asr-nano-4bit", literal("GLM ASR Nano (4bit)"),
         literal("Compact GLM-ASR model aimed at Chinese and English speech recognition with a lighter local footprint."), {},
         Engine::glmASR, 1289, 1288437789, 0.74, 0.88, false, listE(), true, false, "mlx-community/GLM-ASR-Nano-2512-4bit",
         "zai-org/GLM-ASR-Nano-2512"},
        {"granite-speech-1b-5bit", literal("Granite Speech 4.0 1B (5bit)"),
         literal("Compact multilingual Granite speech model built for edge-style speech recognition and translation workloads."), {},
         Engine::granite, 2227, 2226816753, 0.82, 0.7, false, listF(), true, true, "mlx-community/granite-4.0-1b-speech-5bit",
         "ibm-granite/granite-4.0-1b-speech"},
        {"firered-asr2", literal("FireRed ASR 2"),
         literal("Industrial-scale offline ASR model focused on high recognition quality rather than a small footprint."), {},
         Engine::fireRed, 4567, 4566119694, 0.9, 0.55, false, listG(), true, false, "mlx-community/FireRedASR2-AED-mlx",
         "FireRedTeam/FireRedASR2-AED"},
        {"cohere-transcribe", key("TranscriptionProvider.CohereTranscribe.Name"), key("TranscriptionProvider.CohereTranscribe.Description"),
         "cohere-transcribe-03-2026-mlx-fp16", Engine::cohere, 4133, 4132564062, 0.9, 0.6, false, listH(), true, false,
         "orlovane/cohere-transcribe-03-2026-mlx-fp16", "CohereLabs/cohere-transcribe-03-2026"},
        {"parakeet-tdt-ctc-110m", literal("Parakeet TDT CTC 110M"),
         literal("Small English Parakeet checkpoint for quick installs and fast local transcription."), {}, Engine::parakeet, 459,
         458961098, 0.72, 0.92, false, listI(), false, false, "mlx-community/parakeet-tdt_ctc-110m", "nvidia/parakeet-tdt_ctc-110m"},
        {"parakeet-tdt-0.6b-v2", key("TranscriptionProvider.ParakeetV2.Name"), key("TranscriptionProvider.ParakeetV2.Description"),
         "parakeet-tdt-0.6b-v2-mlx", Engine::parakeet, 2472, 2471865399, 0.85, 0.85, false, listI(), false, false,
         "mlx-community/parakeet-tdt-0.6b-v2", "nvidia/parakeet-tdt-0.6b-v2"},
        {"parakeet-tdt-0.6b-v3", key("TranscriptionProvider.ParakeetV3.Name"), key("TranscriptionProvider.ParakeetV3.Description"),
         "parakeet-tdt-0.6b-v3-mlx", Engine::parakeet, 2510, 2509044141, 0.8, 0.85, true, parakeetV3, false, false,
         "mlx-community/parakeet-tdt-0.6b-v3", "nvidia/parakeet-tdt-0.6b-v3"},
        {"parakeet-ctc-0.6b", literal("Parakeet CTC 0.6B"),
         literal("English CTC Parakeet variant for simpler decoding with a relatively compact footprint."), {}, Engine::parakeet, 2436,
         2435805367, 0.78, 0.82, false, listI(), false, false, "mlx-community/parakeet-ctc-0.6b", "nvidia/parakeet-ctc-0.6b"},
        {"parakeet-rnnt-0.6b", literal("Parakeet RNNT 0.6B"),
         literal("English RNNT Parakeet variant suited to streaming-oriented decoding flows."), {}, Engine::parakeet, 2468, 2467370930,
         0.79, 0.8, false, listI(), false, false, "mlx-community/parakeet-rnnt-0.6b", "nvidia/parakeet-rnnt-0.6b"},
        {"parakeet-tdt-1.1b", literal("Parakeet TDT 1.1B"),
         literal("Higher-capacity English Parakeet model for stronger recognition than the 0.6B checkpoints."), {}, Engine::parakeet,
         4283, 4282575398, 0.88, 0.68, false, listI(), false, false, "mlx-community/parakeet-tdt-1.1b", "nvidia/parakeet-tdt-1.1b"},
        {"parakeet-tdt-ctc-1.1b", literal("Parakeet TDT CTC 1.1B"),
         literal("Hybrid 1.1B Parakeet checkpoint for English transcription with higher capacity than the small models."), {},
         Engine::parakeet, 4287, 4286788359, 0.89, 0.64, false, listI(), false, false, "mlx-community/parakeet-tdt_ctc-1.1b",
         "nvidia/parakeet-tdt_ctc-1.1b"},
        {"parakeet-ctc-1.1b", literal("Parakeet CTC 1.1B"),
         literal("Larger English CTC Parakeet variant for users who want more accuracy and can spend the memory."), {}, Engine::parakeet,
         4251, 4250996647, 0.87, 0.62, false, listI(), false, false, "mlx-community/parakeet-ctc-1.1b", "nvidia/parakeet-ctc-1.1b"},
        {"parakeet-rnnt-1.1b", literal("Parakeet RNNT 1.1B"),
         literal("Larger English RNNT Parakeet variant for stronger recognition in heavier local setups."), {}, Engine::parakeet, 4283,
         4282562211, 0.87, 0.6, false, listI(), false, false, "mlx-community/parakeet-rnnt-1.1b", "nvidia/parakeet-rnnt-1.1b"},
    };
    for (const auto& entry : mlx) rows.push_back(mlxRow(entry));

    // The temporary vector lives until the loop ends, so the references to its rows stay valid.
    // cloudRow copies what it needs, and the rows are gone afterwards.
    for (const auto& entry : cloudRows()) rows.push_back(cloudRow(entry));

    rows.push_back(localServerRow());

    // Used by the Cantorel Whisper row, which therefore offers the same languages as the two large
    // v3 models of the Whisper table.
    const auto& whisperLanguages = SonatraDefaults::whisperLanguages();
    // The number after the engine is the size in megabytes, followed by accuracy and speed; there
    // is no byte count and no recommended flag. The single flag is for dictionary terms, which the
    // Parakeet rows turn off. Names and descriptions are always shown as written here.
    const CantorelRow cantorel[] = {
        {"cantorel-qwen3-asr-0.6b-mlx-4bit", "Qwen3 ASR 0.6B (cantorel, 4bit)",
         "Qwen3-ASR via cantorel's MLX runtime. 52 languages with adaptive live preview.", Engine::cantorelQwen3, 700, 0.84, 0.82,
         listB(), true, "tarnfeld/Qwen3-ASR-0.6B-MLX-4bit"},
        {"cantorel-qwen3-asr-1.7b-mlx-8bit", "Qwen3 ASR 1.7B (cantorel, 8bit)",
         "Larger Qwen3-ASR via cantorel's MLX runtime. Higher accuracy, 52 languages.", Engine::cantorelQwen3, 1800, 0.9, 0.65, listB(),
         true, "tarnfeld/Qwen3-ASR-1.7B-MLX-8bit"},
        {"cantorel-qwen3-asr-coreml", "Qwen3 ASR (cantorel, CoreML)", "Qwen3-ASR via cantorel's CoreML/ANE hybrid runtime. 52 languages.",
         Engine::cantorelQwen3, 800, 0.86, 0.85, listB(), true, "tarnfeld/Qwen3-ASR-CoreML"},
        {"cantorel-whisper-large-v3-turbo-coreml", "Whisper Large v3 Turbo (cantorel, CoreML)",
         "Whisper Large-v3 Turbo on Apple Neural Engine via cantorel. Multilingual, batch.", Engine::cantorelWhisper, 1600, 0.88, 0.78,
         whisperLanguages, true, "tarnfeld/Whisper-Large-v3-Turbo-CoreML"},
        {"cantorel-parakeet-tdt-v3-coreml", "Parakeet TDT v3 (cantorel, CoreML)",
         "NVIDIA Parakeet TDT v3 on CoreML/ANE. 25 European languages, fast batch.", Engine::cantorelParakeet, 350, 0.85, 0.88, listK(),
         false, "tarnfeld/Parakeet-TDT-v3-CoreML-INT8-30s"},
        {"cantorel-parakeet-streaming-eou-120m", "Parakeet Streaming EOU (cantorel, CoreML)",
         "Streaming ASR with end-of-utterance detection. 25 European languages, low-latency.", Engine::cantorelParakeetStreaming, 150,
         0.82, 0.92, listK(), false, "tarnfeld/Parakeet-EOU-120M-CoreML-INT8"},
        {"cantorel-nemotron-streaming-0.6b", "Nemotron Streaming 0.6B (cantorel, CoreML)",
         "NVIDIA Nemotron streaming ASR with word boosting. 40 locales, low-latency.", Engine::cantorelNemotronStreaming, 400, 0.86, 0.9,
         listL(), true, "tarnfeld/Nemotron-3.5-ASR-Streaming-0.6B-CoreML-INT8"},
        {"cantorel-omnilingual-300m-coreml", "Omnilingual ASR 300M (cantorel, CoreML)",
         "Meta Omnilingual ASR supporting 1,672 languages. CoreML/ANE, batch.", Engine::cantorelOmnilingualCoreML, 300, 0.75, 0.9,
         listB(), true, "tarnfeld/Omnilingual-ASR-CTC-300M-CoreML-INT8-10s"},
        {"cantorel-omnilingual-1b-mlx", "Omnilingual ASR 1B (cantorel, MLX)",
         "Larger Omnilingual ASR via MLX. 1,672 languages, higher accuracy.", Engine::cantorelOmnilingualMLX, 1000, 0.82, 0.7, listB(),
         true, "tarnfeld/Omnilingual-ASR-CTC-1B-MLX-8bit"},
        {"cantorel-qwen3-asr-0.6b-mlx-5bit", "Qwen3 ASR 0.6B (cantorel, 5bit)",
         "Qwen3-ASR 0.6B 5-bit via cantorel's MLX runtime. 52 languages with adaptive live preview.", Engine::cantorelQwen3, 1000, 0.85,
         0.8, listB(), true, "tarnfeld/Qwen3-ASR-0.6B-MLX-5bit"},
        {"cantorel-qwen3-asr-0.6b-mlx-8bit", "Qwen3 ASR 0.6B (cantorel, 8bit)",
         "Qwen3-ASR 0.6B 8-bit via cantorel's MLX runtime. Higher precision, 52 languages.", Engine::cantorelQwen3, 930, 0.87, 0.75,
         listB(), true, "tarnfeld/Qwen3-ASR-0.6B-MLX-8bit"},
        {"cantorel-qwen3-asr-1.7b-mlx-4bit", "Qwen3 ASR 1.7B (cantorel, 4bit)",
         "Qwen3-ASR 1.7B 4-bit via cantorel's MLX runtime. Larger model, 52 languages.", Engine::cantorelQwen3, 2070, 0.89, 0.6, listB(),
         true, "tarnfeld/Qwen3-ASR-1.7B-MLX-4bit"},
        {"cantorel-qwen3-asr-1.7b-mlx-5bit", "Qwen3 ASR 1.7B (cantorel, 5bit)",
         "Qwen3-ASR 1.7B 5-bit via cantorel's MLX runtime. Best quality-to-size ratio, 52 languages.", Engine::cantorelQwen3, 2270, 0.9,
         0.58, listB(), true, "tarnfeld/Qwen3-ASR-1.7B-MLX-5bit"},
        {"cantorel-parakeet-tdt-v3-coreml-ios-5s", "Parakeet TDT v3 5s (cantorel, CoreML)",
         "NVIDIA Parakeet TDT v3 with 5s window for lower memory. 25 European languages, batch.", Engine::cantorelParakeet, 350, 0.84,
         0.9, listK(), false, "tarnfeld/Parakeet-TDT-v3-CoreML-INT8-iOS-5s"},
        {"cantorel-parakeet-tdt-v3-coreml-legacy", "Parakeet TDT v3 Legacy (cantorel, CoreML)",
         "Multi-encoder Parakeet (30s/15s/5s). 25 European languages, batch.", Engine::cantorelParakeet, 820, 0.85, 0.86, listK(), false,
         "tarnfeld/Parakeet-TDT-v3-CoreML-INT8"},
        {"cantorel-omnilingual-300m-coreml-5s", "Omnilingual ASR 300M 5s (cantorel, CoreML)",
         "Meta Omnilingual ASR 300M with 5s window. 1,672 languages, CoreML/ANE, batch.", Engine::cantorelOmnilingualCoreML, 312, 0.74,
         0.92, listB(), true, "tarnfeld/Omnilingual-ASR-CTC-300M-CoreML-INT8"},
        {"cantorel-omnilingual-300m-mlx-4bit", "Omnilingual ASR 300M (cantorel, MLX 4bit)",
         "Omnilingual ASR 300M 4-bit via MLX. 1,672 languages, compact footprint.", Engine::cantorelOmnilingualMLX, 193, 0.75, 0.92,
         listB(), true, "tarnfeld/Omnilingual-ASR-CTC-300M-MLX-4bit"},
        {"cantorel-omnilingual-300m-mlx-8bit", "Omnilingual ASR 300M (cantorel, MLX 8bit)",
         "Omnilingual ASR 300M 8-bit via MLX. 1,672 languages, higher precision.", Engine::cantorelOmnilingualMLX, 342, 0.77, 0.88,
         listB(), true, "tarnfeld/Omnilingual-ASR-CTC-300M-MLX-8bit"},
        {"cantorel-omnilingual-1b-mlx-4bit", "Omnilingual ASR 1B (cantorel, MLX 4bit)",
         "Omnilingual ASR 1B 4-bit via MLX. 1,672 languages, balanced size and accuracy.", Engine::cantorelOmnilingualMLX, 549, 0.8, 0.8,
         listB(), true, "tarnfeld/Omnilingual-ASR-CTC-1B-MLX-4bit"},
        {"cantorel-omnilingual-3b-mlx-4bit", "Omnilingual ASR 3B (cantorel, MLX 4bit)",
         "Omnilingual ASR 3B 4-bit via MLX. 1,672 languages, high accuracy.", Engine::cantorelOmnilingualMLX, 1709, 0.84, 0.65, listB(),
         true, "tarnfeld/Omnilingual-ASR-CTC-3B-MLX-4bit"},
        {"cantorel-omnilingual-3b-mlx-8bit", "Omnilingual ASR 3B (cantorel, MLX 8bit)",
         "Omnilingual ASR 3B 8-bit via MLX. 1,672 languages, highest accuracy in the 3B class.", Engine::cantorelOmnilingualMLX, 3159,
         0.86, 0.55, listB(), true, "tarnfeld/Omnilingual-ASR-CTC-3B-MLX-8bit"},
        {"cantorel-omnilingual-7b-mlx-4bit", "Omnilingual ASR 7B (cantorel, MLX 4bit)",
         "Omnilingual ASR 7B 4-bit via MLX. 1,672 languages, maximum accuracy. Requires high memory.", Engine::cantorelOmnilingualMLX,
         3550, 0.88, 0.4, listB(), true, "tarnfeld/Omnilingual-ASR-CTC-7B-MLX-4bit"},
        {"cantorel-omnilingual-7b-mlx-8bit", "Omnilingual ASR 7B (cantorel, MLX 8bit)",
         "Omnilingual ASR 7B 8-bit via MLX. 1,672 languages, best possible accuracy. Requires high memory.",
         Engine::cantorelOmnilingualMLX, 6630, 0.89, 0.35, listB(), true, "tarnfeld/Omnilingual-ASR-CTC-7B-MLX-8bit"},
    };
    // These rows come last, after the cloud services, although they run on the device. Code must
    // not take the position in the list as a sign of where a provider runs.
    for (const auto& entry : cantorel) rows.push_back(cantorelRow(entry));

    return rows;
}

}  // namespace detail

// The first call pays for building the whole table; later calls return the same object, so
// references into it stay valid until the program ends. The language gives the static a
// thread-safe start, and concurrent first callers wait for one build. If the build throws, the
// static stays unset and the next call tries again. Names looked up in the string table are not
// refreshed afterwards.
const std::vector<TranscriptionProviderDescriptor>& TranscriptionProviderCatalog::expandedProviders() {
    static const std::vector<TranscriptionProviderDescriptor> rows = detail::buildTranscriptionProviders();
    return rows;
}

// Gives out the same constant that whisperRow uses for its reference page, so the page shown to
// the user and the repository named to callers cannot drift apart.
std::string_view TranscriptionProviderCatalog::coreWhisperModelRepository() { return addresses::whisperModelsRepository; }

}  // namespace keelbase
