#include "TerminalTranscript.h"

#include <base/Text.h>

#include <gtest/gtest.h>

using mirelunefeature::TerminalTranscript;

namespace {

TEST(TerminalTranscriptTest, CleansEachChunk) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::string expected;
    };
    const Case cases[] = {
        {"colours removed", {"\x1b[1;31mword\x1b[0m\n"}, "word\n"},
        {"a control sequence split between chunks loses only its introducer", {"a\x1b[3", "1m" "b"}, "a31mb"},
        {"text between two titles stays",
         {"\x1b]0;first title\x1b\\output between\x1b]2;second title\x07" "after"},
         "output betweenafter"},
        {"an unended title loses only its introducer", {"\x1b]0;title"}, "0;title"},
        {"CR LF and CR", {"one\r\ntwo\rthree\n"}, "one\ntwo\nthree\n"},
        {"CR LF split gives two line breaks", {"one\r", "\ntwo"}, "one\n\ntwo"},
        {"other escapes", {"\x1bMx\x1b" "Dy"}, "xy"},
        {"invalid UTF-8 becomes a replacement character", {"a\xff" "b"}, "a\xEF\xBF\xBD" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalTranscript transcript;
        for (const std::string& chunk : c.chunks) transcript.append(chunk);
        EXPECT_EQ(transcript.text(), c.expected);
    }
}

TEST(TerminalTranscriptTest, KeepsExactlyTheNewestCharacters) {
    const std::string accented = "e\xCC\x81";  // one grapheme of three bytes
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // one grapheme of two code points
    TerminalTranscript transcript;
    std::string chunk;
    for (int index = 0; index < 1000; ++index) chunk += (index % 2 ? accented : flag) + "x";
    // 2000 graphemes a chunk, 101 chunks: 202,000 graphemes.
    for (int round = 0; round < 101; ++round) transcript.append(chunk);
    EXPECT_EQ(base::graphemeCount(transcript.text()), TerminalTranscript::defaultLimit);
    EXPECT_EQ(transcript.text().substr(transcript.text().size() - chunk.size()), chunk);
    EXPECT_EQ(transcript.text().rfind(flag, 0), 0u) << "cut at a whole grapheme";

    // A chunk that extends the last grapheme: the combining mark joins the x before it.
    TerminalTranscript small(3);
    small.append("abc");
    small.append("\xCC\x81");
    EXPECT_EQ(small.text(), "abc\xCC\x81");
    small.append("d");
    EXPECT_EQ(small.text(), "bc\xCC\x81" "d");
}

}  // namespace
