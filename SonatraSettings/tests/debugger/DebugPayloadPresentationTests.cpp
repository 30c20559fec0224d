/*
 * Checks how a payload becomes the text and footer of a debugger block. Two printers reformat JSON
 * objects and arrays, one keeping the order of keys and the other sorting them, and return other
 * text as it came. DebugPayloadPresentation applies the order-keeping one up to a size counted in
 * bytes, then cuts long text at a length counted in user-perceived characters. Each of these steps
 * can leave a note in the footer.
 */
#include <sonatrasettings/debugger/DebugPayloadPresentation.h>

#include <base/NumberFormatter.h>
#include <base/Text.h>

#include <QProcess>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using Text = std::optional<std::string>;

// What `jq -S .` makes of the text: jq's own sorting of keys, with its two-space indent.
std::string sortedByJq(const std::string& json) {
    QProcess jq;
    jq.start("jq", {"-S", "."});
    EXPECT_TRUE(jq.waitForStarted()) << "jq is missing (scripts/install-deps installs it)";
    jq.write(QByteArray::fromStdString(json));
    // Ends jq's input. Without it jq would go on waiting for more and the wait below would time
    // out.
    jq.closeWriteChannel();
    EXPECT_TRUE(jq.waitForFinished());
    std::string output = jq.readAllStandardOutput().toStdString();
    // jq ends its output with a line feed, which the printer does not add.
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// Builds an expected value by filling in the fields directly, so the constructor under test has no
// part in it.
DebugPayloadPresentation shown(Text text, Text footer) {
    DebugPayloadPresentation presentation;
    presentation.text = std::move(text);
    presentation.footer = std::move(footer);
    return presentation;
}

// A compact JSON object of exactly `bytes` UTF-8 bytes.
std::string objectOfBytes(std::size_t bytes) {
    const std::string prefix = "{\"data\":\"";
    const std::string suffix = "\"}";
    // The wrapper takes 11 bytes, 9 before and 2 after, so 5120 bytes hold 5109 times x. Ask for
    // at least 11: the subtraction is unsigned and would wrap below that.
    return prefix + std::string(bytes - prefix.size() - suffix.size(), 'x') + suffix;
}

TEST(DebugJSONPrinters, PrettyPrintObjectsAndArraysAndLeaveEverythingElse) {
    struct Case {
        const char* name;
        Text input;
        Text debug;   // prettyPrintedDebugJSON
        Text sorted;  // prettyPrintedJSON
    };
    const std::string html = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    // Text that is not an object or array must come back byte for byte, so " 42 " keeps its
    // spaces, while the line feeds around an object are lost in reformatting. Sorting reaches
    // nested objects too, as "b" before "y" shows.
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt, std::nullopt},
        {"empty", std::string(""), std::string(""), std::string("")},
        {"blank, untrimmed", std::string(" \n\t"), std::string(" \n\t"), std::string(" \n\t")},
        {"the bare text true", std::string("true"), std::string("true"), std::string("true")},
        {"a bare number", std::string(" 42 "), std::string(" 42 "), std::string(" 42 ")},
        {"an HTML page", html, html, html},
        {"invalid UTF-8", std::string("{\"a\":\"\xff\"}"), std::string("{\"a\":\"\xff\"}"), std::string("{\"a\":\"\xff\"}")},
        {"an object keeps or sorts its keys", std::string("\n{\"z\":1,\"a\":{\"y\":true,\"b\":null}}\n"),
         std::string("{\n  \"z\": 1,\n  \"a\": {\n    \"y\": true,\n    \"b\": null\n  }\n}"),
         std::string("{\n  \"a\": {\n    \"b\": null,\n    \"y\": true\n  },\n  \"z\": 1\n}")},
        {"an array", std::string("[1,\"zwei\",[]]"), std::string("[\n  1,\n  \"zwei\",\n  []\n]"), std::string("[\n  1,\n  \"zwei\",\n  []\n]")},
        {"non-ASCII stays unescaped", std::string("{\"text\":\"你好 café 👋\"}"), std::string("{\n  \"text\": \"你好 café 👋\"\n}"),
         std::string("{\n  \"text\": \"你好 café 👋\"\n}")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prettyPrintedDebugJSON(c.input), c.debug) << c.name;
        EXPECT_EQ(prettyPrintedJSON(c.input), c.sorted) << c.name;
    }
}

TEST(DebugJSONPrinters, TheSortedPrinterAgreesWithJq) {
    // The keys mix an upper-case letter, an underscore and lower case, so the sort must go by
    // character code: Stream, _id, messages, model, temperature. Arrays keep their order, so [3,1]
    // stays as it is.
    const std::string json = R"({"model":"gpt","messages":[{"role":"user","content":"hé","name":null}],"temperature":0.5,"Stream":false,"_id":[3,1]})";
    EXPECT_EQ(prettyPrintedJSON(json), sortedByJq(json));
}

TEST(DebugPayloadPresentation, PrettyPrintsUpTo5KBAndCutsAt120000Characters) {
    struct Case {
        const char* name;
        Text payload;
        bool prettyPrint;
        DebugPayloadPresentation expected;
    };
    // These two lie on either side of the limit: 5120 bytes is still reformatted, one byte more is
    // not.
    const std::string at5120 = objectOfBytes(5120);
    const std::string at5121 = objectOfBytes(5121);
    const std::string skipped = "JSON prettify skipped because the response is larger than 5 KB.";
    // 5119 bytes of "é" (2 bytes each) is 2559 characters: the byte count decides.
    const std::string multiByte = "{\"t\":\"" + [] {
        std::string text;
        // 2560 letters of two bytes and 8 bytes of wrapper make 5128 bytes but 2568 characters, so
        // counting characters would wrongly let this through.
        for (int i = 0; i < 2560; ++i) text += "é";
        return text;
    }() + "\"}";
    // Absent, empty and blank payloads all equal a default-constructed presentation, so white
    // space is not kept as text here, unlike in the printers.
    const Case cases[] = {
        {"absent", std::nullopt, true, {}},
        {"empty", std::string(""), true, {}},
        {"only white space", std::string(" \n "), true, {}},
        {"5120 bytes, pretty-printed", at5120, true, shown(prettyPrintedDebugJSON(at5120), std::nullopt)},
        {"5121 bytes, with the note", at5121, true, shown(at5121, skipped)},
        {"not asked to pretty-print", at5120, false, shown(at5120, std::nullopt)},
        {"multi-byte text counts bytes", multiByte, true, shown(multiByte, skipped)},
        {"not JSON", std::string("plain text"), true, shown(std::string("plain text"), std::nullopt)},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugPayloadPresentation(c.payload, c.prettyPrint), c.expected) << c.name;
}

TEST(DebugPayloadPresentation, TheTruncationNoticeGroupsAsTheLocaleDoes) {
    struct Case {
        const char* locale;
        std::size_t characters;
        Text footer;
    };
    // The limit is inclusive: 120000 characters are shown whole without a footer, and the notice
    // starts at 120001.
    const Case cases[] = {
        {"en_US", 120000, std::nullopt},
        {"en_US", 120001, std::string("Showing the first 120,000 of 120,001 characters to keep the debugger responsive.")},
        {"de_DE", 120001, std::string("Showing the first 120.000 of 120.001 characters to keep the debugger responsive.")},
    };
    for (const Case& c : cases) {
        // The locale is shared by the whole process, so it is set before the footer is made and
        // put back after the loop, keeping it away from later tests.
        base::setNumberFormatLocale(c.locale);
        const std::string payload(c.characters, 'a');
        const DebugPayloadPresentation presentation(payload, false);
        EXPECT_EQ(presentation.footer, c.footer) << c.locale << " " << c.characters;
        EXPECT_EQ(presentation.text->size(), std::min<std::size_t>(c.characters, 120000));
    }
    base::setNumberFormatLocale("");
}

TEST(DebugPayloadPresentation, ALargeJSONBodyIsNeitherPrettyPrintedNorShownWhole) {
    base::setNumberFormatLocale("en_US");
    std::string body = "{\"items\":[";
    // Grows the body to at least 400000 bytes. It is plain ASCII, so bytes and characters agree
    // and substr() and size() can stand in for character counts below.
    for (int i = 0; body.size() < 400000; ++i) body += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"name\":\"model\"}";
    body += "]}";
    const DebugPayloadPresentation presentation(body, true);
    EXPECT_EQ(*presentation.text, body.substr(0, 120000));
    // When both notes apply they share one footer, the skipped formatting first, then a space and
    // the truncation.
    EXPECT_EQ(*presentation.footer, "JSON prettify skipped because the response is larger than 5 KB. Showing the first 120,000 of " +
                                        base::formatInteger(static_cast<std::int64_t>(body.size())) +
                                        " characters to keep the debugger responsive.");
    base::setNumberFormatLocale("");
}

TEST(DebugPayloadPresentation, TheCutKeepsWholeCharacters) {
    struct Case {
        const char* name;
        std::string unit;  // one user-perceived character
    };
    const Case cases[] = {{"emoji with a skin tone", "👋🏽"}, {"a family", "👨‍👩‍👧"}, {"e and a combining acute", "e\xCC\x81"}, {"han", "字"},
                          {"carriage return and line feed", "\r\n"}};
    for (const Case& c : cases) {
        // With 119999 letters in front, the first unit is character 120000 and must survive whole,
        // while the second falls past the limit. The family emoji takes 18 bytes in five code
        // points, so a cut by bytes or code points would split it.
        std::string payload = std::string(119999, 'a');
        payload += c.unit;
        payload += c.unit;
        const DebugPayloadPresentation presentation(payload, false);
        EXPECT_EQ(*presentation.text, std::string(119999, 'a') + c.unit) << c.name;
        // Counts the result separately, to show that each unit, the carriage return and line feed
        // pair included, is one character.
        EXPECT_EQ(base::graphemeCount(*presentation.text), 120000u) << c.name;
    }
}

}  // namespace
}  // namespace sonatrasettings
