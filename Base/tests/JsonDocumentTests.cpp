#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(JsonDocumentTest, OnlyAContainerMayStandAtTheTopLevel) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {R"({"a": 1})", true}, {"[1, 2]", true}, {" [] ", true}, {"{}", true},
        {"\"text\"", false},   {"1", false},     {"true", false}, {"null", false}, {"<html></html>", false}, {"", false},
    };
    for (const auto& c : cases) {
        if (c.accepted) {
            EXPECT_EQ(parseJsonDocument(c.text), parseJson(c.text)) << c.text;
            continue;
        }
        try {
            parseJsonDocument(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << c.text;
        }
    }
}

}  // namespace
}  // namespace base
