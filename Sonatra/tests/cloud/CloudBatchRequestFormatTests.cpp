/*
 * Checks the exact bytes and URLs that batch transcription sends, without contacting a server: WAV
 * headers, multipart bodies, language codes and the request fields of each service. The first
 * tests take the building blocks one at a time, and two of them hand the output to outside
 * readers, sox and Python's email parser, so the format is judged by more than the project's own
 * code. The fixture then builds whole requests through the provider's urlRequest, with a key in an
 * in-memory store, and reduces each form body to a short string of its text fields that a table
 * can compare.
 */
#include "runtime/SonatraTestSupport.h"

#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>
#include <sonatra/cloud/DeepgramBatchTranscriptionRequestBuilder.h>
#include <sonatra/cloud/ElevenLabsLanguageSupport.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/transport/MultipartUpload.h>
#include <sonatra/audio/OpusSonatraError.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <platform/testing/Testing.h>

#include <base/RawValues.h>
#include <base/Regex.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace sonatra {
namespace {

using keelbase::CloudTranscriptionProviderAPI;
using keelbase::TranscriptionProviderOptionValue;
using testing::frameOf;

// Copies with memcpy because the offset need not be aligned for a 32-bit read. The value comes out
// in the host's byte order, so the little-endian WAV fields read correctly on a little-endian
// host. There is no bounds check: offset + 4 must not exceed the size.
std::uint32_t u32At(const base::Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

std::uint16_t u16At(const base::Bytes& bytes, std::size_t offset) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}

TEST(AudioWAVEncoderTest, HeaderFieldsAndData) {
    // Three 16-bit samples make 6 data bytes after a 44-byte header, so 50 in all. The RIFF size
    // at offset 4 leaves out the first 8 bytes (50 - 8 = 42), and the byte rate at 28 is 16000
    // samples times 2 bytes.
    const auto wav = AudioWAVEncoder::encodePCM16({frameOf({1, 2, 3})});
    ASSERT_EQ(wav.size(), 50u);
    EXPECT_EQ(u32At(wav, 4), 42u);
    EXPECT_EQ(u32At(wav, 24), 16000u);
    EXPECT_EQ(u32At(wav, 28), 32000u);
    EXPECT_EQ(u16At(wav, 32), 2u);
    EXPECT_EQ(u16At(wav, 34), 16u);
    EXPECT_EQ(u32At(wav, 40), 6u);

    // The second frame claims 8000 Hz, yet the header keeps the first frame's rate and the samples
    // are simply appended, not resampled: 44 + 2 * 5 = 54 bytes.
    const auto joined = AudioWAVEncoder::encodePCM16({frameOf({1, 2}), frameOf({3, 4, 5}, 8000)});
    ASSERT_EQ(joined.size(), 54u);
    EXPECT_EQ(u32At(joined, 24), 16000u);
    EXPECT_EQ(base::Bytes(joined.begin() + 44, joined.end()), (base::Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0}));

    // One frame without samples still gives a complete header, with a RIFF size of 44 - 8 = 36 and
    // a data length of 0.
    const auto empty = AudioWAVEncoder::encodePCM16({PCMFrame{{}, 16000, 1, 0}});
    EXPECT_EQ(empty.size(), 44u);
    EXPECT_EQ(u32At(empty, 4), 36u);
    EXPECT_EQ(u32At(empty, 40), 0u);

    // An empty list of frames is an error, unlike the single empty frame above.
    EXPECT_THROW(AudioWAVEncoder::encodePCM16({}), OpusSonatraError);

    // 80 ms at 16000 Hz is 1280 samples, or 2560 bytes; with the header that makes 2604. The bare
    // PCM frame below carries the same 2560 bytes and the count 1280.
    const auto silent = AudioWAVEncoder::silentWAV(16000, 80);
    EXPECT_EQ(silent.size(), 2604u);
    EXPECT_TRUE(std::all_of(silent.begin() + 44, silent.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(AudioWAVEncoder::silentPCMFrame(16000.0, 80), (PCMFrame{base::Bytes(2560), 16000.0, 1, 1280}));
}

TEST(AudioWAVEncoderIntegrationTest, SoxReadsTheFile) {
    platform::testing::TemporaryDirectory folder;
    const auto path = folder / "clip.wav";
    std::vector<std::int16_t> samples(1600, 1000);
    const auto wav = AudioWAVEncoder::encodePCM16({frameOf(samples)});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // soxi opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    // soxi prints one property per call, followed by a newline. The sample count of 1600 also
    // shows that the data length in the header agrees with what was written.
    EXPECT_EQ(testing::sox("-r " + path.string(), "soxi"), "16000\n");
    EXPECT_EQ(testing::sox("-c " + path.string(), "soxi"), "1\n");
    EXPECT_EQ(testing::sox("-s " + path.string(), "soxi"), "1600\n");
}

TEST(MultipartUploadTest, LayoutOfOneField) {
    // The boundary is passed in here, so the whole body can be compared literally. Text fields
    // carry no Content-Type, the file part comes last, and the line break after its data belongs
    // to the closing boundary, not to the file.
    const auto body = MultipartUpload::layout("B", {{"model", "m1"}}, "siriremote.wav", {'W'});
    EXPECT_EQ(std::string(body.begin(), body.end()),
              "--B\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\nm1\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"siriremote.wav\"\r\nContent-Type: audio/wav\r\n\r\nW"
              "\r\n--B--\r\n");
    // compacted drops the field with the empty value, so the word prompt must not occur anywhere
    // in the body. make chooses its own boundary, of which only the prefix (9 characters) and the
    // total length can be checked.
    const auto upload = MultipartUpload::make(MultipartUpload::compacted({{"model", "m"}, {"prompt", ""}}), {});
    EXPECT_TRUE(upload.boundary.starts_with("Mirelune-"));
    EXPECT_EQ(upload.boundary.size(), 9u + 36u);
    EXPECT_EQ(std::string(upload.bytes.begin(), upload.bytes.end()).find("prompt"), std::string::npos);
}

TEST(MultipartUploadIntegrationTest, PythonEmailParserReadsTheFieldsAndTheFile) {
    platform::testing::TemporaryDirectory folder;
    // Negative samples put bytes above 127 into the file (-1 is ff ff), and the prompt holds
    // umlauts and quotes. Both have to come back unchanged.
    const base::Bytes wav = AudioWAVEncoder::encodePCM16({frameOf({1, -1, 300, -300})});
    const auto upload = MultipartUpload::make({{"model", "whisper-1"}, {"language", "de"}, {"prompt", "Grüße, \"quoted\""}}, wav);
    {
        std::ofstream message(folder / "message", std::ios::binary);
        // The body alone does not tell a parser where its parts begin. The boundary is named in
        // the content type, so that header is written in front, and the blank line ends the
        // headers.
        message << "Content-Type: " << upload.contentType() << "\r\nMIME-Version: 1.0\r\n\r\n";
        message.write(reinterpret_cast<const char*>(upload.bytes.data()), std::streamsize(upload.bytes.size()));
    }
    // Prints one line for each part: name, file name, type and content. The file's content is
    // printed as hex, since it is not text. A part without a Content-Type is reported as
    // text/plain, and one without a file name as None.
    std::ofstream(folder / "read.py") << R"(import sys, email, email.policy, hashlib
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.HTTP)
for part in m.iter_parts():
    data = part.get_payload(decode=True)
    print(part.get_param('name', header='content-disposition'), part.get_filename(), part.get_content_type(), data.hex() if part.get_filename() else data.decode('utf-8'))
)";
    const auto result = platform::testing::runCommand("python3 " + (folder / "read.py").string() + " " + (folder / "message").string());
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    std::string hex;
    // Spells each byte as two lower-case digits, high half first, to match Python's hex(): 44
    // becomes 2c.
    for (auto byte : wav) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    EXPECT_EQ(result.output, "model None text/plain whisper-1\nlanguage None text/plain de\nprompt None text/plain Grüße, \"quoted\"\n"
                             "file siriremote.wav audio/wav " + hex + "\n");
}

TEST(ElevenLabsLanguageSupportTest, Codes) {
    // Case, surrounding spaces and a region after a two-letter code are ignored, and the result
    // has three letters: " jw " gives jav. Codes that give no value, such as auto or xx, lead to a
    // request without a language field, as the xx case further down shows.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"zh-TW", "zho"}, {"EN", "eng"}, {"en-GB", "eng"}, {"pt-BR", "por"}, {"yue", "yue"}, {" jw ", "jav"},
        {"eng-us", std::nullopt}, {"auto", std::nullopt}, {"xx", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(ElevenLabsLanguageSupport::normalized(code), expected) << code.value_or("none");
}

class SingleCallRequestTest : public ::testing::Test {
protected:
    // Goes through the real provider but stops at the built request, so nothing is sent. The
    // language is set on the route, which is where the provider takes it from.
    URLRequest request(CloudTranscriptionProviderAPI api, std::optional<std::string> language, TranscriptionProviderOptions options,
                       std::optional<std::string> hint = std::nullopt) {
        CloudBatchTranscriptionProvider provider("p", *base::URL::parse("https://api.example.com/v1"), api, "c", "m1", store,
                                                 std::make_shared<URLSessionSonatraHTTPClient>());
        TranscriptionRequest transcription{{frameOf({1, 2})}, {}, hint, std::move(options)};
        transcription.languageRoute.providerLanguage = language;
        return provider.urlRequest(transcription);
    }
    // Lists the text fields in body order, for example "model=m1;language=en;", so a changed order
    // fails too. The pattern wants a blank line directly after the name, which skips the file part
    // because a file name follows there. A value ends at its first carriage return. The request
    // must have a body.
    static std::string fields(const URLRequest& request) {
        const std::string body(request.body->begin(), request.body->end());
        std::string names;
        for (const auto& match : base::Regex("name=\"([^\"]+)\"\\r\\n\\r\\n([^\\r]*)").allMatches(body))
            names += *match.group(1) + "=" + *match.group(2) + ";";
        return names;
    }
    // The reference contains the configuration ID "c" that request() passes to the provider, so
    // the two have to change together.
    std::shared_ptr<InMemorySonatraCredentialStore> store =
        std::make_shared<InMemorySonatraCredentialStore>(std::map<std::string, std::string>{{"provider.c.api-key", "k"}});
};

// The language auto is left out for Deepgram but passed on for the OpenAI-compatible and Cartesia
// services. Options count only in their own type: the number 0 is sent as 0.0, while the string
// "1" is dropped as a temperature and "true" as a flag. A blank prompt gives way to the hint.
// context_bias is split at commas, trimmed and sent as a JSON array, so " , ," becomes [] and does
// not vanish.
TEST_F(SingleCallRequestTest, QueryItemsAndFields) {
    using V = TranscriptionProviderOptionValue;
    struct Case {
        CloudTranscriptionProviderAPI api;
        std::optional<std::string> language;
        TranscriptionProviderOptions options;
        std::optional<std::string> hint;
        std::string expected;  // the URL for Deepgram, the text fields otherwise
    } cases[] = {
        {CloudTranscriptionProviderAPI::deepgramListen, "auto", {}, std::nullopt,
         "https://api.example.com/v1/listen?model=m1&smart_format=true"},
        {CloudTranscriptionProviderAPI::deepgramListen, "de", {{"prompt", V::string("Acme Co & #1+=x")}}, std::nullopt,
         "https://api.example.com/v1/listen?model=m1&smart_format=true&language=de&keywords=Acme%20Co%20%26%20%231%2B%3Dx"},
        {CloudTranscriptionProviderAPI::openAICompatible, "en", {{"temperature", V::number(0)}}, std::nullopt,
         "model=m1;language=en;temperature=0.0;"},
        {CloudTranscriptionProviderAPI::openAICompatible, "auto", {{"prompt", V::string("  ")}, {"temperature", V::string("1")}}, "hint",
         "model=m1;language=auto;prompt=hint;"},
        {CloudTranscriptionProviderAPI::openAICompatible, std::nullopt, {{"temperature", V::number(0.25)}}, std::nullopt,
         "model=m1;temperature=0.25;"},
        {CloudTranscriptionProviderAPI::elevenLabsScribe, "en-GB", {{"enable_speaker_diarization", V::boolean(true)}}, std::nullopt,
         "model_id=m1;language_code=eng;diarize=true;"},
        {CloudTranscriptionProviderAPI::elevenLabsScribe, "xx", {{"enable_speaker_diarization", V::string("true")}}, std::nullopt,
         "model_id=m1;"},
        {CloudTranscriptionProviderAPI::cartesiaInk, "auto", {}, std::nullopt, "model=m1;language=auto;"},
        {CloudTranscriptionProviderAPI::mistralTranscriptions, "fr",
         {{"temperature", V::number(1)}, {"diarize", V::boolean(true)}, {"context_bias", V::string("Acme,  Widget ")}}, std::nullopt,
         R"(model=m1;language=fr;temperature=1.0;diarize=true;context_bias=["Acme","Widget"];)"},
        {CloudTranscriptionProviderAPI::mistralTranscriptions, std::nullopt, {{"context_bias", V::string(" , ,")}}, std::nullopt,
         "model=m1;context_bias=[];"},
    };
    for (const auto& c : cases) {
        const auto built = request(c.api, c.language, c.options, c.hint);
        EXPECT_EQ(built.httpMethod, "POST");
        EXPECT_EQ(built.timeoutInterval, platform::Duration(60));
        // Deepgram takes its settings in the query string, the other services in the form, so the
        // expected text is compared with a different part of the request.
        if (c.api == CloudTranscriptionProviderAPI::deepgramListen)
            EXPECT_EQ(built.url.absoluteString(), c.expected);
        else
            EXPECT_EQ(fields(built), c.expected) << base::rawValue(c.api);
    }
    EXPECT_EQ(request(CloudTranscriptionProviderAPI::cartesiaInk, std::nullopt, {}).value("Cartesia-Version"), "2026-03-01");
}

TEST(DeepgramBatchTranscriptionRequestBuilderTest, TheVocabularyGoesAsTheModelFamilyTakesIt) {
    // Names that begin with nova-3, in any case, and the flux model use keyterm; plain nova and
    // the older families use keywords. The model name itself goes into the URL as typed, capitals
    // included.
    const std::pair<std::string, std::string> cases[] = {
        {"nova-3", "keyterm"}, {"nova-3-medical", "keyterm"}, {"Nova-3-General", "keyterm"}, {"flux-general-en", "keyterm"},
        {"nova-2", "keywords"}, {"nova", "keywords"},          {"enhanced", "keywords"},       {"base", "keywords"},
    };
    const DeepgramBatchTranscriptionRequestBuilder builder(
        std::make_shared<InMemorySonatraCredentialStore>(std::map<std::string, std::string>{{"provider.c.api-key", "k"}}));
    for (const auto& [model, parameter] : cases) {
        const auto built = builder.request(*base::URL::parse("https://api.example.com/v1"), "c", model, {frameOf({1, 2})}, "en", "Mirelune");
        EXPECT_EQ(built.url.absoluteString(),
                  "https://api.example.com/v1/listen?model=" + model + "&smart_format=true&language=en&" + parameter + "=Mirelune");
    }
}

}  // namespace
}  // namespace sonatra
