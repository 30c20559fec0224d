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
#include <variant>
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
    // Decoding checks the range before it narrows: 255 fits, 256 throws, and a missing key or null
    // leaves it empty.
    std::optional<std::uint8_t> level;
    std::optional<base::Bytes> attachment;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// An enumeration with payload as records code it: {"wait": {}}, {"say": {"_0": "..."}}, {"stop": {}}.
struct Step {
    struct Wait {
        friend bool operator==(const Wait&, const Wait&) = default;
    };
    struct Say {
        std::string text;
        friend bool operator==(const Say&, const Say&) = default;
    };
    struct Stop {
        friend bool operator==(const Stop&, const Stop&) = default;
    };
    std::variant<Wait, Say, Stop> value;
    friend bool operator==(const Step&, const Step&) = default;
};

}  // namespace

template <>
struct base::Fields<Entry> {
    static constexpr std::tuple list{
        Field{"id", &Entry::id},         Field{"createdAt", &Entry::createdAt}, Field{"title", &Entry::title},
        Field{"link", &Entry::link},     Field{"mode", &Entry::mode},           Field{"counts", &Entry::counts},
        Field{"weights", &Entry::weights}, Field{"level", &Entry::level},       Field{"attachment", &Entry::attachment},
    };
};

template <>
struct base::Cases<Step> {
    // The position here is the variant index: "say" is entry 1 and so selects Say. Only the number
    // of names is checked at compile time, so reordering one list alone would silently mix up the
    // cases.
    static constexpr std::string_view names[] = {"wait", "say", "stop"};
};

template <>
struct base::Fields<Step::Say> {
    // Gives the payload its "_0" key through an ordinary field list. The unlabelled flag in Cases
    // applies to every case, so Wait and Stop would then need a "_0" key too.
    static constexpr std::tuple list{Field{"_0", &Step::Say::text}};
};

namespace {

template <class T>
void tryDecode(const base::Json& json) {
    // A refusal is swallowed here so that the remaining decoders still run on the same document.
    try {
        (void)base::decode<T>(json);
    } catch (const base::DecodingError&) {
    }
}

// Whatever decodes must encode again and decode to an equal value with the same document.
template <class T>
void roundTrips(const base::Json& json) {
    try {
        const T value = base::decode<T>(json);
        const base::Json encoded = base::encode(value);
        const T again = base::decode<T>(encoded);
        // Compares the two encodings with each other, not with the input, because decoding may
        // drop detail: a null link or an unknown key in an Entry is accepted but not written
        // again. The trap kills the process, so the fuzzer records the input as a crash.
        if (!(again == value) || base::encode(again) != encoded) __builtin_trap();
    } catch (const base::DecodingError&) {
    } catch (const base::EncodingError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    base::Json json;
    try {
        json = base::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const base::DecodingError&) {
        // Zero, unlike -1, lets libFuzzer keep malformed text in its corpus when it reaches new
        // code.
        return 0;
    }
    tryDecode<bool>(json);
    tryDecode<std::int64_t>(json);
    tryDecode<std::uint8_t>(json);
    tryDecode<float>(json);
    tryDecode<std::string>(json);
    // For example, [1, null, 2147483648] reads null as an empty element, then fails on the third,
    // one above the int32 maximum.
    tryDecode<std::vector<std::optional<std::int32_t>>>(json);
    tryDecode<std::map<std::string, std::vector<std::string>>>(json);
    roundTrips<std::vector<Step>>(json);
    roundTrips<Entry>(json);
    return 0;
}
