/*
 * Picks the logo for a provider by searching its descriptive text for known brand words. The text
 * is folded for case and accents, and the first table entry found in it decides; without a match
 * there is no logo.
 */
#include <sonatrasettings/providers/TranscriptionProviderLogoKey.h>

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <base/Text.h>

#include <string>
#include <string_view>

namespace sonatrasettings {

namespace {

// Words must be written in lower case without accents, because they are compared with folded text
// and are not folded themselves.
struct BrandWord {
    std::string_view word;
    TranscriptionProviderLogoKey key;
};

// Tested in this order, so a groq or fireworks row that also names Whisper keeps its own mark.
constexpr BrandWord brandWords[] = {
    {"fireworks", TranscriptionProviderLogoKey::fireworks},
    {"groq", TranscriptionProviderLogoKey::groq},
    {"assemblyai", TranscriptionProviderLogoKey::assemblyai},
    {"cartesia", TranscriptionProviderLogoKey::cartesia},
    {"doubao", TranscriptionProviderLogoKey::doubao},
    {"elevenlabs", TranscriptionProviderLogoKey::elevenLabs},
    {"cohere", TranscriptionProviderLogoKey::cohere},
    {"firered", TranscriptionProviderLogoKey::fireRed},
    {"fire red", TranscriptionProviderLogoKey::fireRed},
    {"granite", TranscriptionProviderLogoKey::ibm},
    {"ibm", TranscriptionProviderLogoKey::ibm},
    {"z.ai", TranscriptionProviderLogoKey::zai},
    {"zai-org", TranscriptionProviderLogoKey::zai},
    {"zai", TranscriptionProviderLogoKey::zai},
    {"glm", TranscriptionProviderLogoKey::zai},
    {"zhipu", TranscriptionProviderLogoKey::zai},
    {"sensevoice", TranscriptionProviderLogoKey::senseNova},
    {"sensenova", TranscriptionProviderLogoKey::senseNova},
    {"parakeet", TranscriptionProviderLogoKey::nvidia},
    {"nvidia", TranscriptionProviderLogoKey::nvidia},
    {"voxtral", TranscriptionProviderLogoKey::mistral},
    {"mistral", TranscriptionProviderLogoKey::mistral},
    {"qwen", TranscriptionProviderLogoKey::qwen},
    {"whisper", TranscriptionProviderLogoKey::openAI},
    {"openai", TranscriptionProviderLogoKey::openAI},
    {"stepfun", TranscriptionProviderLogoKey::stepFun},
    {"deepgram", TranscriptionProviderLogoKey::deepgram},
    {"soniox", TranscriptionProviderLogoKey::soniox},
};

}  // namespace

std::optional<TranscriptionProviderLogoKey> logoKey(const keelbase::TranscriptionProviderDescriptor& provider) {
    // The spaces keep a one-word brand from forming across two fields: an id ending in "ib" before
    // a name starting with "m" would otherwise read as "ibm".
    std::string joined = provider.id + " " + provider.name + " " + provider.description;
    if (const auto* local = provider.backend.localModel()) {
        // Local models may name their brand only in the repository id or the reference address, so
        // both are searched when present.
        if (local->mlxRepositoryID) joined += " " + *local->mlxRepositoryID;
        if (local->referenceURL) joined += " " + local->referenceURL->absoluteString();
    }
    const std::string folded = base::caseAndDiacriticFolded(joined);
    // Matches anywhere in the text, even inside a longer word: "Qwen3" folds to "qwen3" and hits
    // "qwen". Table order decides, not position in the text: one that says "whisper" first and
    // "cohere" later gets the cohere mark. A short new word can therefore capture unrelated
    // providers.
    for (const auto& brand : brandWords)
        if (folded.find(brand.word) != std::string::npos) return brand.key;
    return std::nullopt;
}

}  // namespace sonatrasettings
