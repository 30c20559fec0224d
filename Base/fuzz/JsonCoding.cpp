// Arbitrary bytes through the JSON reader and the shared decoders. A document may be rejected
// only with a decoding error; any other exception, crash or sanitizer report is a bug.
#include <base/Date.h>
#include <base/JsonCoding.h>
#include <base/URL.h>
#include <base/UUID.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Mode { idle, listening, processing };

}  // namespace

template <>
struct base::RawValues<Mode> {
    using enum Mode;
    static constexpr base::RawCase<Mode> cases[] = {{idle, "idle"}, {listening, "listening"}, {processing, "processing"}};
};

namespace {

struct Entry {
    base::UUID id;
    base::Date createdAt;
    std::string title;
    std::optional<base::URL> link;
    Mode mode = Mode::idle;
    std::vector<std::int32_t> counts;
    std::map<std::string, double> weights;
    std::optional<std::uint8_t> level;
};

void from_json(const base::Json& j, Entry& e) {
    e.id = base::decodeKey<base::UUID>(j, "id");
    e.createdAt = base::decodeKey<base::Date>(j, "createdAt");
    e.title = base::decodeKey<std::string>(j, "title");
    e.link = base::decodeOptionalKey<base::URL>(j, "link");
    e.mode = base::decodeKey<Mode>(j, "mode");
    e.counts = base::decodeKey<std::vector<std::int32_t>>(j, "counts");
    e.weights = base::decodeKey<std::map<std::string, double>>(j, "weights");
    e.level = base::decodeOptionalKey<std::uint8_t>(j, "level");
}

void to_json(base::Json& j, const Entry& e) {
    base::encodeKey(j, "id", e.id);
    base::encodeKey(j, "createdAt", e.createdAt);
    base::encodeKey(j, "title", e.title);
    base::encodeKey(j, "link", e.link);
    base::encodeKey(j, "mode", e.mode);
    base::encodeKey(j, "counts", e.counts);
    base::encodeKey(j, "weights", e.weights);
    base::encodeKey(j, "level", e.level);
}

// A payload case as every enumeration with values codes it.
struct Step {
    std::size_t kind = 0;
    std::optional<std::string> text;
};

void from_json(const base::Json& j, Step& step) {
    auto decoded = base::decodeCase(j, {"wait", "say", "stop"});
    step.kind = decoded.index;
    if (decoded.index == 1) step.text = base::decodeKey<std::string>(decoded.payload, "_0");
}

template <class T>
void tryDecode(const base::Json& json) {
    try {
        (void)base::decode<T>(json);
    } catch (const base::DecodingError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    base::Json json;
    try {
        json = base::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const base::DecodingError&) {
        return 0;
    }
    tryDecode<bool>(json);
    tryDecode<std::int64_t>(json);
    tryDecode<std::uint8_t>(json);
    tryDecode<float>(json);
    tryDecode<std::string>(json);
    tryDecode<std::vector<std::optional<std::int32_t>>>(json);
    tryDecode<std::map<std::string, std::vector<std::string>>>(json);
    tryDecode<Step>(json);
    tryDecode<std::vector<Step>>(json);
    try {
        const Entry entry = base::decode<Entry>(json);
        // Whatever decodes must encode again and decode to the same document.
        const base::Json encoded = base::encode(entry);
        if (base::encode(base::decode<Entry>(encoded)) != encoded) __builtin_trap();
    } catch (const base::DecodingError&) {
    } catch (const base::EncodingError&) {
    }
    return 0;
}
