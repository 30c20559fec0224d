/*
 * Exercises the JSON layer from text to Json value to C++ type and back, with failures expected as
 * DecodingError or EncodingError. The local types become codable through template specialisations:
 * RawValues gives enumerators their text, Fields lists a record's members under their keys, and
 * Cases names the alternatives of a variant. Hashing and copying between records draw on the
 * Fields lists too. The specialisations belong to templates of namespace base and cannot stand
 * inside the unnamed namespace, which is therefore closed and reopened around them.
 */
#include <base/Date.h>
#include <base/JsonCoding.h>
#include <base/URL.h>
#include <base/UUID.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>
#include <variant>

namespace {

enum class Flavor { plain, spicy };

}  // namespace

// Pairs each enumerator with its exact JSON text. Decoding compares that text as it stands, so
// "Spicy" fails where "spicy" passes.
template <>
struct base::RawValues<Flavor> {
    using enum Flavor;
    static constexpr base::RawCase<Flavor> cases[] = {{plain, "plain"}, {spicy, "spicy"}};
};

namespace {

struct Item {
    std::string b;
    friend bool operator==(const Item&, const Item&) = default;
};

// Mixes text, an integer, an optional, an enumeration and a list of records, so one document can
// reach most decoding rules. ratio, being a std::optional, is the member whose key may be missing
// or null.
struct Sample {
    std::string name;
    std::int32_t count = 0;
    std::optional<double> ratio;
    Flavor flavor = Flavor::plain;
    std::vector<Item> a;
    friend bool operator==(const Sample&, const Sample&) = default;
};

// Shares "name" and "flavor" with Sample; its "count" is text.
struct SampleRow {
    std::string flavorRawValue;
    std::string name;
    std::string count;
    friend bool operator==(const SampleRow&, const SampleRow&) = default;
};

// An enumeration with payload: circle(radius:) and square(side, unlabelled).
struct Shape {
    struct Circle {
        double radius;
        friend bool operator==(const Circle&, const Circle&) = default;
    };
    struct Square {
        double side;
        friend bool operator==(const Square&, const Square&) = default;
    };
    std::variant<Circle, Square> value;
    friend bool operator==(const Shape&, const Shape&) = default;
};

// Every case carries one unlabelled value.
struct Reading {
    std::variant<std::string, double> value;
    friend bool operator==(const Reading&, const Reading&) = default;
};

}  // namespace

template <>
struct base::Fields<Item> {
    // A Field ties a JSON key to a member pointer, which lets the same list read, write and hash
    // the member.
    static constexpr std::tuple list{Field{"b", &Item::b}};
};

template <>
struct base::Fields<Sample> {
    // The order here is the order in which keys are written, whatever order a parsed document had.
    static constexpr std::tuple list{Field{"name", &Sample::name}, Field{"count", &Sample::count}, Field{"ratio", &Sample::ratio},
                                     Field{"flavor", &Sample::flavor}, Field{"a", &Sample::a}};
};

template <>
struct base::Fields<SampleRow> {
    // The count member is listed under "countText", so copying by name does not pair this text
    // with the integer "count" of Sample.
    static constexpr std::tuple list{Field{"flavorRawValue", &SampleRow::flavorRawValue}, Field{"name", &SampleRow::name},
                                     Field{"countText", &SampleRow::count}};
};

template <>
struct base::Cases<Shape> {
    // Names are matched to the variant's alternatives by position: "circle" is index 0, Circle,
    // and "square" is index 1, Square. Reordering one list without the other would swap the
    // meanings.
    static constexpr std::string_view names[] = {"circle", "square"};
};

template <>
struct base::Fields<Shape::Circle> {
    static constexpr std::tuple list{Field{"radius", &Shape::Circle::radius}};
};

template <>
struct base::Fields<Shape::Square> {
    // "_0" is the key of an unlabelled payload, so square(3) is written as {"square":{"_0":3}}.
    static constexpr std::tuple list{Field{"_0", &Shape::Square::side}};
};

template <>
struct base::Cases<Reading> {
    static constexpr std::string_view names[] = {"text", "number"};
    // The alternatives are a bare string and a double with no Fields list of their own, so this
    // flag has the value itself stored under "_0".
    static constexpr bool unlabelled = true;
};

namespace {

const Shape circle(double radius) { return {Shape::Circle{radius}}; }
const Shape square(double side) { return {Shape::Square{side}}; }

using Kind = base::DecodingError::Kind;

TEST(JsonCodingTest, RecordDecodingFollowsTheSharedRules) {
    struct Case {
        const char* document;
        std::optional<Sample> expected;  // none: the whole record fails
        std::optional<Kind> kind;
        // Coding path joined with dots, where an array element reads "Index n" counted from zero:
        // "a.Index 1.b" is key b in the second element of a. It is empty when the root itself has
        // the wrong type, as for the document [].
        const char* path;
    };
    const Sample full{"n", 3, 0.5, Flavor::spicy, {{"x"}}};
    const Sample noRatio{"n", 3, std::nullopt, Flavor::spicy, {{"x"}}};
    // Two kinds of failure are kept apart. A value of the wrong JSON type, such as "3" or true for
    // count, is a typeMismatch. A number that does not fit the integer field is dataCorrupted: 1.5
    // has a fraction, and 3000000000 is above the int32_t maximum of 2147483647.
    const Case cases[] = {
        {R"({"name":"n","count":3,"ratio":0.5,"flavor":"spicy","a":[{"b":"x"}]})", full, {}, ""},
        // An optional key may be missing or null.
        {R"({"name":"n","count":3,"flavor":"spicy","a":[{"b":"x"}]})", noRatio, {}, ""},
        {R"({"name":"n","count":3,"ratio":null,"flavor":"spicy","a":[{"b":"x"}]})", noRatio, {}, ""},
        // Keys the record does not name are ignored.
        {R"({"name":"n","count":3,"flavor":"spicy","a":[{"b":"x","c":1}],"extra":true})", noRatio, {}, ""},
        // A required key missing or null fails the whole record.
        {R"({"count":3,"flavor":"spicy","a":[]})", {}, Kind::keyNotFound, "name"},
        {R"({"name":null,"count":3,"flavor":"spicy","a":[]})", {}, Kind::valueNotFound, "name"},
        // A wrong type anywhere fails the whole record, optional fields included.
        {R"({"name":"n","count":"3","flavor":"spicy","a":[]})", {}, Kind::typeMismatch, "count"},
        {R"({"name":"n","count":3,"ratio":"half","flavor":"spicy","a":[]})", {}, Kind::typeMismatch, "ratio"},
        {R"({"name":"n","count":3,"flavor":"spicy","a":[{"b":"x"},{"b":2}]})", {}, Kind::typeMismatch, "a.Index 1.b"},
        {R"({"name":"n","count":3,"flavor":"spicy","a":[{"b":"x"},{}]})", {}, Kind::keyNotFound, "a.Index 1.b"},
        // Raw values are exact and case-sensitive.
        {R"({"name":"n","count":3,"flavor":"Spicy","a":[]})", {}, Kind::dataCorrupted, "flavor"},
        // Integers are strict.
        {R"({"name":"n","count":1.5,"flavor":"spicy","a":[]})", {}, Kind::dataCorrupted, "count"},
        {R"({"name":"n","count":true,"flavor":"spicy","a":[]})", {}, Kind::typeMismatch, "count"},
        {R"({"name":"n","count":3000000000,"flavor":"spicy","a":[]})", {}, Kind::dataCorrupted, "count"},
        {R"([])", {}, Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const base::Json json = base::parseJson(c.document);
        // Cases without an expected record must throw, and they must set kind, because it is
        // dereferenced in the handler.
        if (c.expected) {
            EXPECT_EQ(base::decode<Sample>(json), *c.expected);
            continue;
        }
        try {
            base::decode<Sample>(json);
            ADD_FAILURE() << "decoded";
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), *c.kind) << error.what();
            EXPECT_EQ(error.codingPathText(), c.path) << error.what();
        }
    }
}

TEST(JsonCodingTest, EncodingWritesDeclarationOrderAndLeavesAbsentOptionalsOut) {
    const Sample sample{"n", -2, std::nullopt, Flavor::plain, {{"x"}}};
    EXPECT_EQ(base::writeJson(base::Json(sample)), R"({"name":"n","count":-2,"flavor":"plain","a":[{"b":"x"}]})");
    Sample withRatio = sample;
    withRatio.ratio = 0.25;
    const base::Json json = withRatio;
    // Goes through written text and not just a Json value; 0.25 is exact in binary, so the records
    // can be compared for equality.
    EXPECT_EQ(base::decode<Sample>(base::parseJson(base::writeJson(json))), withRatio);
    // Sorting reaches nested objects: a comes before b, and inside it c before d.
    EXPECT_EQ(base::writeJson(base::Json::parse(R"({"b":1,"a":{"d":"/","c":2}})"), {.sortedKeys = true, .escapeSlashes = true}),
              R"({"a":{"c":2,"d":"\/"},"b":1})");
}

TEST(JsonCodingTest, TextThatIsNotUTF8IsReplacedOrRefusedOnRequest) {
    const base::Json json{{"path", std::string("a\xff")}};
    // The byte 0xFF cannot occur in UTF-8. By default it is written as EF BF BD, the replacement
    // character U+FFFD, while strictUTF8 turns the same value into an error.
    EXPECT_EQ(base::writeJson(json), "{\"path\":\"a\xef\xbf\xbd\"}");
    EXPECT_THROW(base::writeJson(json, {.strictUTF8 = true}), base::EncodingError);
    EXPECT_THROW(base::writeJson(json, {.sortedKeys = true, .strictUTF8 = true}), base::EncodingError);
}

TEST(JsonCodingTest, IntegersAreReadStrictly) {
    EXPECT_EQ(base::decode<std::uint8_t>(base::Json(255)), 255);
    EXPECT_EQ(base::decode<std::int64_t>(base::parseJson("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
    // This is 2^64 - 1, which needs 64 bits where a double holds 53, so the number must not pass
    // through floating point on its way.
    EXPECT_EQ(base::decode<std::uint64_t>(base::parseJson("18446744073709551615")), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(base::decode<int>(base::parseJson("2.0")), 2);  // a whole number written with a fraction
    // A uint8_t holds 0 to 255, so 300, -1 and 1e300 are out of range, 1.5 is not whole, and the
    // rest are not numbers at all.
    const char* failing[] = {"300", "-1", "1.5", "true", "\"1\"", "null", "1e300"};
    for (const char* text : failing) {
        SCOPED_TRACE(text);
        EXPECT_THROW(base::decode<std::uint8_t>(base::parseJson(text)), base::DecodingError);
    }
    EXPECT_THROW(base::decode<int>(base::parseJson("1.5")), base::DecodingError);
    // Booleans and numbers do not convert in either direction: true is not read as 1, nor 1 as
    // true.
    EXPECT_THROW(base::decode<int>(base::Json(true)), base::DecodingError);
    EXPECT_THROW(base::decode<bool>(base::Json(1)), base::DecodingError);
    EXPECT_THROW(base::decode<double>(base::Json(true)), base::DecodingError);
    EXPECT_EQ(base::decode<float>(base::Json(0.5)), 0.5f);
    // 1e300 is a finite double but far above the largest float, about 3.4e38. It must be reported,
    // not turned into infinity.
    EXPECT_THROW(base::decode<float>(base::parseJson("1e300")), base::DecodingError);
    // This is 2^63, one more than the int64_t maximum.
    EXPECT_THROW(base::decode<std::int64_t>(base::parseJson("9223372036854775808")), base::DecodingError);
}

TEST(JsonCodingTest, NonFiniteNumbersCannotBeEncoded) {
    const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        // JSON has no notation for infinity or NaN, so encoding has to fail instead of writing
        // some substitute.
        EXPECT_THROW(base::encode(value), base::EncodingError);
        // The same value inside an optional member must also be refused, which shows that the
        // check reaches into records.
        Sample sample{"n", 1, value, Flavor::plain, {}};
        EXPECT_THROW(base::encode(sample), base::EncodingError);
    }
    EXPECT_THROW(base::encode(base::Date{std::numeric_limits<double>::infinity()}), base::EncodingError);
}

TEST(JsonCodingTest, PayloadCasesNeedExactlyOneKnownKey) {
    struct Case {
        const char* document;
        std::optional<Shape> expected;
        const char* message;  // debug description of the failure
    };
    // Only keys that name a case are counted. square beside triangle has one known key and
    // decodes, triangle alone has none, and circle beside square has two. The payload is then
    // decoded by the rules for records.
    const Case cases[] = {
        {R"({"circle":{"radius":2}})", circle(2), ""},
        {R"({"square":{"_0":3}})", square(3), ""},
        {R"({"square":{"_0":3},"triangle":{}})", square(3), ""},
        {R"({})", {}, "Invalid number of keys found, expected one."},
        {R"({"triangle":{}})", {}, "Invalid number of keys found, expected one."},
        {R"({"circle":{"radius":2},"square":{"_0":3}})", {}, "Invalid number of keys found, expected one."},
        {R"({"circle":{}})", {}, "No value associated with key \"radius\"."},
        {R"({"circle":2})", {}, "Expected to decode Dictionary but found Int instead."},
        {R"("circle")", {}, "Expected to decode Dictionary but found String instead."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const base::Json json = base::parseJson(c.document);
        if (c.expected) {
            const Shape decoded = base::decode<Shape>(json);
            EXPECT_EQ(decoded, *c.expected);
            EXPECT_EQ(base::decode<Shape>(base::encode(decoded)), decoded);
            continue;
        }
        try {
            base::decode<Shape>(json);
            ADD_FAILURE() << "decoded";
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.debugDescription(), c.message);
            if (std::string_view(c.message).starts_with("Invalid number")) {
                // A wrong number of keys is classed as a type mismatch, not as corrupted data.
                EXPECT_EQ(error.kind(), Kind::typeMismatch);
            }
        }
    }
    EXPECT_EQ(base::writeJson(base::encode(square(1.5))), R"({"square":{"_0":1.5}})");
    // The case name forms the first step of the path and the payload's key the second, so an error
    // inside a payload can be traced to its case.
    try {
        base::decode<Shape>(base::parseJson(R"({"circle":{"radius":"2"}})"));
        ADD_FAILURE() << "decoded";
    } catch (const base::DecodingError& error) {
        EXPECT_EQ(error.codingPathText(), "circle.radius");
    }
}

TEST(JsonCodingTest, UnlabelledCasesCarryTheirValueUnderUnderscoreZero) {
    EXPECT_EQ(base::writeJson(base::encode(Reading{std::string("hi")})), R"({"text":{"_0":"hi"}})");
    EXPECT_EQ(base::decode<Reading>(base::parseJson(R"({"number":{"_0":2.5}})")), Reading{2.5});
    try {
        base::decode<Reading>(base::parseJson(R"({"number":{"_0":"2.5"}})"));
        ADD_FAILURE() << "decoded";
    } catch (const base::DecodingError& error) {
        // The "_0" level appears in the path although the C++ value has no member of that name.
        EXPECT_EQ(error.codingPathText(), "number._0");
        EXPECT_EQ(error.kind(), Kind::typeMismatch);
    }
}

// Hashes come from the same lists, so every field takes part and equal values hash alike.
TEST(JsonCodingTest, ListedRecordsHashFromTheirFields) {
    const Sample sample{"n", 3, 0.5, Flavor::spicy, {{"x"}}};
    // Each variant differs from sample in one field, in the order name, count, ratio, flavor and
    // a. A field left out of the hash would make one of these comparisons fail.
    const Sample variants[] = {{"m", 3, 0.5, Flavor::spicy, {{"x"}}},  {"n", 4, 0.5, Flavor::spicy, {{"x"}}},
                               {"n", 3, std::nullopt, Flavor::spicy, {{"x"}}}, {"n", 3, 0.5, Flavor::plain, {{"x"}}},
                               {"n", 3, 0.5, Flavor::spicy, {{"y"}}}};
    // Listed types also work with std::hash, which must agree with hashValue, here on a separate
    // copy.
    EXPECT_EQ(base::hashValue(sample), std::hash<Sample>{}(Sample(sample)));
    for (const auto& other : variants) EXPECT_NE(base::hashValue(other), base::hashValue(sample));
    // -0.0 and 0.0 compare equal, so these two records are equal and must hash alike, although the
    // bits of the two numbers differ.
    EXPECT_EQ(base::hashValue(Sample{"n", 0, -0.0, Flavor::plain, {}}), base::hashValue(Sample{"n", 0, 0.0, Flavor::plain, {}}));
    // Both payloads are the double 2, so the difference has to come from which alternative is
    // held.
    EXPECT_NE(base::hashValue(circle(2)), base::hashValue(square(2)));
    EXPECT_EQ(base::hashValue(circle(2)), base::hashValue(circle(2)));
    // circle(1) is given twice and kept once, while square(1) stays beside it, which makes two
    // elements.
    const std::unordered_set<Shape> shapes{circle(1), square(1), circle(1)};
    EXPECT_EQ(shapes.size(), 2u);
}

TEST(JsonCodingTest, FieldsOfOneNameAreAssignedAcrossRecords) {
    const Sample sample{"tea", 3, 0.5, Flavor::spicy, {{"x"}}};
    SampleRow row{"spicy", "", "3"};
    // The target comes first and the source second. "tea" replaces the empty name, while the row's
    // text count is left as it was.
    base::assignSameNamedFields(row, sample);
    EXPECT_EQ(row, (SampleRow{"spicy", "tea", "3"}));

    // In the other direction, members without a counterpart keep their values: count stays 7
    // although the row holds "1", and ratio and a stay empty.
    Sample back{"", 7, std::nullopt, Flavor::plain, {}};
    base::assignSameNamedFields(back, SampleRow{"", "coffee", "1"});
    EXPECT_EQ(back, (Sample{"coffee", 7, std::nullopt, Flavor::plain, {}}));
}

TEST(JsonCodingTest, DatesAreSecondsSince2001) {
    EXPECT_EQ(base::writeJson(base::encode(base::Date{12.5})), "12.5");
    // A date is a bare JSON number, and a negative one lies before the reference date.
    EXPECT_EQ(base::decode<base::Date>(base::Json(-1)).secondsSinceReferenceDate, -1);
    // 2001-01-01T00:00:00Z is 978307200 in Unix time.
    EXPECT_EQ(base::Date::fromUnixSeconds(978307200).secondsSinceReferenceDate, 0);
    // One second after the reference date: 978307200 + 1.
    EXPECT_EQ(base::Date{1}.unixSeconds(), 978307201);
    EXPECT_THROW(base::decode<base::Date>(base::Json("2001-01-01")), base::DecodingError);
}

TEST(JsonCodingTest, DataIsBase64Text) {
    // Seven bytes make two groups of three and one left over, so the text has 12 characters and
    // ends in "==". The values 0x00 and 0xff show that the data need not be text.
    const base::Bytes bytes{'{', '"', 'k', '"', '}', 0x00, 0xff};
    EXPECT_EQ(base::encode(bytes), base::Json("eyJrIn0A/w=="));
    EXPECT_EQ(base::decode<base::Bytes>(base::Json("eyJrIn0A/w==")), bytes);
    EXPECT_EQ(base::encode(base::Bytes{}), base::Json(""));
    try {
        base::decodeKey<base::Bytes>(base::parseJson(R"({"data":"not base64!"})"), "data");
        ADD_FAILURE() << "decoded";
    } catch (const base::DecodingError& error) {
        EXPECT_EQ(error.kind(), base::DecodingError::Kind::dataCorrupted);
        // The message must mention the key, so that a failure in a larger document can be found.
        EXPECT_NE(std::string(error.what()).find("data"), std::string::npos) << error.what();
    }
    // A list of numbers is not accepted as bytes; only Base64 text is.
    EXPECT_THROW(base::decode<base::Bytes>(base::parseJson("[1, 2]")), base::DecodingError);
}

TEST(JsonCodingTest, UUIDsAreUpperCaseText) {
    const auto uuid = base::decode<base::UUID>(base::Json("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    EXPECT_EQ(base::encode(uuid), base::Json("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_EQ(uuid.bytes[0], 0xE6);
    // The text starting with "G" and the one whose first hyphen has moved to index 7 have 36
    // characters, so they get as far as the digit checks. The other five already fail on their
    // length.
    const char* invalid[] = {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                             "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                             "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5}"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base::UUID::fromString(text));
        EXPECT_THROW(base::decode<base::UUID>(base::Json(text)), base::DecodingError);
    }
    EXPECT_THROW(base::decode<base::UUID>(base::Json(5)), base::DecodingError);
    const auto random = base::UUID::random();
    // Twelve digits and two hyphens come before index 14, so it is the first digit of byte 6,
    // where random() puts the version.
    EXPECT_EQ(random.uuidString()[14], '4');
    EXPECT_EQ(base::UUID::fromString(random.uuidString()), random);
}

TEST(JsonCodingTest, URLsAreAbsoluteText) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A relative reference has no scheme and is refused. An http or https URL also needs a host,
    // which mailto and file URLs do without.
    const Case cases[] = {
        {"https://api.example.com/v1/models?x=1", true},
        {"http://127.0.0.1:8080", true},
        {"wss://example.com/realtime", true},
        {"file:///tmp/a%20b.wav", true},
        {"mailto:someone@example.com", true},
        {"/relative/path", false},
        {"relative", false},
        {"", false},
        {"http://", false},
        {"https:///path", false},
        {"http://exa mple.com", false},  // strict mode rejects the space
        {"http://[::1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::URL::parse(c.text).has_value(), c.valid);
        if (c.valid) {
            const auto url = base::decode<base::URL>(base::Json(c.text));
            // Encoding gives back the text as it was received, with "%20" neither decoded nor
            // encoded a second time.
            EXPECT_EQ(base::encode(url), base::Json(c.text));
        } else {
            EXPECT_THROW(base::decode<base::URL>(base::Json(c.text)), base::DecodingError);
        }
    }
    const auto url = *base::URL::parse("https://Example.com:8443/v1?q=a");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), "/v1");
    EXPECT_EQ(url.query(), "q=a");
    // Appending rebuilds the text from the parsed URL, so the host comes out in lower case. The
    // new component goes at the end of the path, before the query, and its space is encoded.
    EXPECT_EQ(url.appendingPathComponent("chat completions").absoluteString(), "https://example.com:8443/v1/chat%20completions?q=a");
}

TEST(JsonCodingTest, ContainersCarryTheKeyPath) {
    try {
        // The path runs through the map's key and then the list's index, so the text "2" at
        // position 1 is reported as "k.Index 1".
        base::decode<std::map<std::string, std::vector<int>>>(base::parseJson(R"({"k":[1,"2"]})"));
        ADD_FAILURE() << "decoded";
    } catch (const base::DecodingError& error) {
        EXPECT_EQ(error.codingPathText(), "k.Index 1");
        EXPECT_EQ(error.kind(), Kind::typeMismatch);
    }
    // A repeated element is absorbed by the set and is not an error.
    EXPECT_EQ((base::decode<std::set<std::string>>(base::parseJson(R"(["b","a","b"])"))), (std::set<std::string>{"a", "b"}));
    // A default-constructed Json is null, which an optional reads as no value.
    EXPECT_EQ(base::decode<std::optional<int>>(base::Json()), std::nullopt);
    // The text must hold exactly one complete document: one cut short fails, and so does one with
    // anything but whitespace after it.
    EXPECT_THROW(base::parseJson("{\"a\":"), base::DecodingError);
    EXPECT_THROW(base::parseJson("{} trailing"), base::DecodingError);
}

TEST(JsonCodingTest, DeeplyNestedDocumentsAreRefusedNotCrashedOn) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // 512 levels are the most that are accepted and 513 the first refused. The writer has to
    // manage the same depth, here with sorted keys.
    EXPECT_EQ(base::writeJson(base::parseJson(nested(512)), {.sortedKeys = true}), nested(512));
    EXPECT_THROW(base::parseJson(nested(513)), base::DecodingError);
    EXPECT_THROW(base::parseJson(nested(100000)), base::DecodingError);
    EXPECT_THROW(base::parseJson(std::string(100000, '{')), base::DecodingError);
    // Brackets inside strings, escaped quotes included, are text and do not count.
    const std::string text = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    // The string holds 1000 brackets, one quote and 1000 braces, and the escape \" counts as a
    // single character, hence 2001. Either run would exceed the limit of 512 if it were taken for
    // nesting.
    EXPECT_EQ(base::parseJson(text)[0].get<std::string>().size(), 2001u);
}

TEST(JsonCodingTest, SyntaxErrorsKeepTheReaderReasonAndTheByteOffset) {
    struct Case {
        std::string document;
        std::string description;
    };
    // Offsets count bytes from zero. In the second document 0xC3 at offset 7 opens a two-byte
    // sequence, and the "(" at offset 8 cannot continue it, so 8 is reported. Input that ends too
    // early is reported at its length: 4 for "[1,2" and 0 for the empty text. The overflow message
    // quotes the number and gives no offset.
    const Case cases[] = {
        {"[1,\xff]", "The given data was not valid JSON: invalid literal at offset 3."},
        {"{\"a\":\"x\xc3(\"}", "The given data was not valid JSON: invalid string: ill-formed UTF-8 byte at offset 8."},
        {"{\"a\" 1}", "The given data was not valid JSON: unexpected number literal; expected ':' at offset 5."},
        {"[1,2", "The given data was not valid JSON: unexpected end of input; expected ']' at offset 4."},
        {"", "The given data was not valid JSON: unexpected end of input; expected '[', '{', or a literal at offset 0."},
        {"1e999", "The given data was not valid JSON: number overflow parsing '1e999'."},
    };
    for (const auto& c : cases) {
        try {
            base::parseJson(c.document);
            ADD_FAILURE() << "parsed " << c.document;
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), Kind::dataCorrupted);
            EXPECT_EQ(error.debugDescription(), c.description);
        }
    }
}

// Objects large enough to be indexed behave as small ones do: declaration order, last duplicate
// wins in its first place, erasing keeps the order of the rest and lookup finds every key.
TEST(JsonCodingTest, LargeObjectsKeepWrittenOrderThroughInsertLookupAndErase) {
    constexpr int count = 1000;
    std::string text = "{";
    // Keys run from k999 down to k0, so written order differs from both numeric and alphabetical
    // order and a container that sorted its keys would be noticed. The line after adds a second
    // "k7" with the value -7.
    for (int i = count - 1; i >= 0; --i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k7\":-7}";
    base::Json json = base::parseJson(text);
    // The second k7 replaces a value and adds no entry, so the size is still 1000.
    ASSERT_EQ(json.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(json.begin().key(), "k" + std::to_string(count - 1));
    EXPECT_EQ(json.at("k7"), -7);
    for (int i = 0; i < count; i += 97) EXPECT_EQ(json.at("k" + std::to_string(i)), i == 7 ? -7 : i);
    EXPECT_FALSE(json.contains("k1000"));

    for (int i = 0; i < count; i += 2) json.erase("k" + std::to_string(i));
    EXPECT_EQ(json.size(), static_cast<std::size_t>(count / 2));
    // Erasing the even keys leaves 500 odd ones in falling order, k999, k997 and so on down to k1,
    // hence the step of 2.
    int expected = count - 1;
    for (const auto& [key, value] : json.items()) {
        EXPECT_EQ(key, "k" + std::to_string(expected));
        expected -= 2;
    }
    EXPECT_EQ(json.at("k501"), 501);
    EXPECT_FALSE(json.contains("k500"));
    // A key that was erased and is set again counts as new: it goes to the end, not back to its
    // former place.
    json["k500"] = 1;
    EXPECT_EQ(std::prev(json.end()).key(), "k500");
    EXPECT_EQ(base::parseJson(base::writeJson(json)), json);
}

}  // namespace
