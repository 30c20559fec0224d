#include <base/Base64.h>

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, EncodesWithTheStandardAlphabetAndPadding) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF", 3), "+/+/"},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::base64Encode(c.bytes), c.text);
        const base::Bytes bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(base::base64Encode(bytes), c.text);
        EXPECT_EQ(base::base64Decode(c.text), bytes);
    }
}

TEST(Base64Test, DecodingIsStrict) {
    const char* invalid[] = {
        "Zg",        // not a multiple of four
        "Zg=",       //
        "Zm9vY",     //
        "Zm9v\n",    // whitespace
        " Zm9v",     //
        "Zm 9",      //
        "Zm9-",      // URL-safe alphabet
        "Zm9_",      //
        "Zg==Zm9v",  // padding before the end
        "Z===",      // too much padding
        "====",      //
        "Zm=v",      // padding inside a group
        "Zh==",      // trailing bits set ("Zg==" is the only form)
        "Zm9=",      // trailing bits set ("Zm8=" is the only form)
    };
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base::base64Decode(text));
    }
}

}  // namespace
