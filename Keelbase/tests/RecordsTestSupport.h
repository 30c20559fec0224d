#pragma once

// Small helpers for the coding tables of the shared records.
#include <base/Error.h>
#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace records_test {

// The decoded value, or the decoding error's description when the document does not hold one.
template <class T>
struct Decoded {
    std::optional<T> value;
    std::optional<base::DecodingError> error;
};

template <class T>
Decoded<T> decodeText(std::string_view text) {
    try {
        return {base::decode<T>(base::parseJson(text)), std::nullopt};
    } catch (const base::DecodingError& error) {
        return {std::nullopt, error};
    }
}

// Encodes and decodes again; the result must equal the value.
template <class T>
void expectRoundTrip(const T& value, const std::string& label = {}) {
    const base::Json json = base::encode(value);
    const std::string text = base::writeJson(json);
    auto decoded = decodeText<T>(text);
    ASSERT_TRUE(decoded.value) << label << ": " << text << " -> " << (decoded.error ? decoded.error->what() : "");
    EXPECT_TRUE(*decoded.value == value) << label << ": " << text;
    EXPECT_EQ(std::hash<T>{}(*decoded.value), std::hash<T>{}(value)) << label;
}

// Expects the document to fail with that kind of error, and that text when one is given.
template <class T>
void expectDecodingFails(const Decoded<T>& decoded, base::DecodingError::Kind kind, const char* description,
                         const std::string& label) {
    ASSERT_TRUE(decoded.error) << label;
    EXPECT_EQ(decoded.error->kind(), kind) << label << " -> " << decoded.error->what();
    if (description) {
        EXPECT_EQ(decoded.error->debugDescription(), description) << label;
    }
}

// A document and the error it must fail with; no error: it must decode.
struct ErrorCase {
    std::string json;
    std::optional<base::DecodingError::Kind> error;
    const char* description = nullptr;
};

template <class T>
void expectDecoding(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        auto decoded = decodeText<T>(c.json);
        if (c.error)
            expectDecodingFails(decoded, *c.error, c.description, c.json);
        else
            EXPECT_TRUE(decoded.value) << c.json << " -> " << (decoded.error ? decoded.error->what() : "");
    }
}

inline constexpr const char* invalidNumberOfKeys = "Invalid number of keys found, expected one.";

}  // namespace records_test
