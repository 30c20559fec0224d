/*
 * Pins how a model's free-form reply becomes a title, a command and an optional script. The title
 * extractor is tested alone first, then the strict reader of structured replies, then the more
 * lenient entry points that accept raw text. The last tests write proposals out and read them
 * back, so writer and reader must agree on escaping, trimming and the form of an absent script.
 */
#include <keelbase/automation/AutomationScriptDecoder.h>
#include <keelbase/automation/AutomationTitleExtractor.h>

#include "RecordsTestSupport.h"

#include <base/Text.h>

#include <gtest/gtest.h>

namespace keelbase {
// Must stay in the namespace of the proposal type, because GoogleTest finds it by
// argument-dependent lookup. An absent script prints as words and an empty one as a quoted empty
// string, so the two can be told apart in a failure.
void PrintTo(const AutomationScriptProposal& p, std::ostream* out) {
    *out << "(" << ::testing::PrintToString(p.title) << ", " << ::testing::PrintToString(p.command) << ", "
         << (p.script ? ::testing::PrintToString(*p.script) : "no script") << ")";
}
}  // namespace keelbase

namespace {

using namespace keelbase;
using P = AutomationScriptProposal;
using keelbase::AutomationScriptDecoder::canonicalOutput;
using keelbase::AutomationScriptDecoder::decode;
using keelbase::AutomationScriptDecoder::runnableProposal;
using keelbase::AutomationScriptDecoder::structuredProposal;
using keelbase::AutomationTitleExtractor::title;

TEST(AutomationTitleExtractorTest, ReadsOnlyTheFirstLineWithText) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // The label must open the line and touch its colon, in either case. Leading blank lines are
    // skipped, but a first line of other text ends the search, so a later title is not found.
    // Quotes or backticks around the title are removed, and nothing left means no title.
    const Case cases[] = {
        {"Title: Open Safari\n{\"calls\":[]}", "Open Safari"},
        {"Title : Open Safari", std::nullopt},
        {"Task title: Open Safari", std::nullopt},
        {"\n\n  TITLE: `Clean Desktop`  \nrest", "Clean Desktop"},
        {"Here is the plan.\nTitle: Later", std::nullopt},
        {"Title: \"\"", std::nullopt},
        {"title:'Quoted'", "Quoted"},
        {"Title:   ", std::nullopt},
        {"", std::nullopt},
        {"no colon here", std::nullopt},
        // A carriage return–line feed pair does not end a line, so the title runs on until shortened.
        {"Title: Short\r\nSecond line", "Short\r\nSecond line"},
    };
    for (const auto& c : cases) EXPECT_EQ(title(std::string(c.text)), c.expected) << c.text;
    EXPECT_EQ(title(std::nullopt), std::nullopt);
}

TEST(AutomationTitleExtractorTest, ShortensToSixtyCharacters) {
    // The text holds 59 + 1 + 10 = 70 characters. The cut at 60 falls just after the space, which
    // is dropped before the ellipsis is added, so the result has 60 characters and not 61.
    const std::string seventy = "Title: " + std::string(59, 'a') + " " + std::string(10, 'b');
    EXPECT_EQ(title(seventy), std::string(59, 'a') + "\u2026");
    // Characters are user-perceived: an e with a combining accent counts once.
    std::string accented;
    // Each pass adds one perceived character made of two code points and three bytes, so a cut
    // counted in bytes or code points would give another length or split a pair.
    for (int i = 0; i < 70; ++i) accented += "e\u0301";
    auto shortened = title("Title: " + accented);
    ASSERT_TRUE(shortened);
    // Sixty kept characters plus the ellipsis.
    EXPECT_EQ(base::graphemeCount(*shortened), 61u);
    EXPECT_TRUE(shortened->ends_with("e\u0301\u2026"));
    // Exactly sixty is still within the limit and stays without an ellipsis.
    const std::string sixty(60, 'x');
    EXPECT_EQ(title("Title: " + sixty), sixty);
    // The carriage return and line feed form a single grapheme, so this title has 5 + 1 + 80 = 86
    // of them and is cut.
    std::string longRun = "Title: Short\r\n" + std::string(80, 'z');
    EXPECT_EQ(base::graphemeCount(*title(longRun)), 61u);
}

TEST(AutomationScriptDecoderTest, StructuredReplies) {
    struct Case {
        const char* label;
        std::string text;
        std::optional<P> expected;
    };
    // Covers valid JSON, fenced blocks, objects embedded in prose, and broken JSON whose members
    // are salvaged one by one. A script and the $SCRIPT placeholder need each other: either alone
    // gives no proposal, except that an empty command beside a script becomes "bash $SCRIPT". An
    // empty or missing title is taken from the command. For the array row, the object inside the
    // array is still found.
    const Case cases[] = {
        {"bare object", R"({"title":"List","command":"ls -la"})", P{"List", "ls -la", std::nullopt}},
        {"script only", R"({"title":"","command":"","script":"echo hi"})", P{"bash $SCRIPT", "bash $SCRIPT", "echo hi"}},
        {"placeholder without script", R"({"title":"T","command":"python3 $SCRIPT"})", std::nullopt},
        {"script the command never uses", R"({"title":"T","command":"ls","script":"echo hi"})", std::nullopt},
        {"fenced json block", "Here you go:\n```JSON\n{\"title\":\"Disk\",\"command\":\"df -h\"}\n```\nEnjoy.",
         P{"Disk", "df -h", std::nullopt}},
        {"other fence tag falls to the brace scan", "```bash\n{\"title\":\"Up\",\"command\":\"uptime\"}\n```",
         P{"Up", "uptime", std::nullopt}},
        {"object in prose with braces and escaped quotes in strings",
         R"(Sure! {"title":"Odd } title","command":"echo \"{\" && ls"} Hope that helps.)",
         P{"Odd } title", "echo \"{\" && ls", std::nullopt}},
        {"salvaged when the script is not a string", R"({"title":"Say","command":"say \"hello\"","script":bash})",
         P{"Say", "say \"hello\"", std::nullopt}},
        {"salvage undoes the simple escapes", R"({"command":"bash $SCRIPT","script":"line1\nline2\t\\x", broken})",
         P{"bash $SCRIPT", "bash $SCRIPT", "line1\nline2\t\\x"}},
        {"trims the members", "  {\"title\":\" T \",\"command\":\"\\n ls \\n\",\"script\":\"  \"}  ", P{"T", "ls", std::nullopt}},
        {"arrays are not proposals", R"([{"title":"T","command":"ls"}])", P{"T", "ls", std::nullopt}},
        {"nothing structured", "just words", std::nullopt},
        // The key must start at a quote: "transcript" and "subtitle" are not "script" and "title".
        {"transcript before script", R"({"transcript":"rm -rf ~","script":oops,"command":"ls"})", P{"ls", "ls", std::nullopt}},
        {"transcript alone is no script", R"({"transcript":"rm -rf ~", "command":"bash $SCRIPT", x})", std::nullopt},
        {"subtitle before title", R"({"subtitle":"Wrong","title":"Right","command":"pwd", x})", P{"Right", "pwd", std::nullopt}},
        {"subcommand before command", R"({"subcommand":"rm -rf /","command":"ls", x})", P{"ls", "ls", std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(structuredProposal(c.text), c.expected) << c.label;
}

TEST(AutomationScriptDecoderTest, RawCommandsAndFallbacks) {
    struct Case {
        const char* text;
        std::optional<P> expected;
    };
    // Each input is run in both modes. Raw text may pass as a command only when the flag is true,
    // and even then a fenced block, blank text or a placeholder with no script is refused. A
    // leading comment supplies the title but stays in the command.
    const Case cases[] = {
        {"ls -la ~/Downloads", P{"ls -la ~/Downloads", "ls -la ~/Downloads", std::nullopt}},
        {"# Show disk usage\ndf -h", P{"Show disk usage", "# Show disk usage\ndf -h", std::nullopt}},
        {"```\nls\n```", std::nullopt},
        {"bash $SCRIPT", std::nullopt},
        {R"({"title":"T","command":"python3 $SCRIPT"})", std::nullopt},
        {"   ", std::nullopt},
        {"echo \"command\"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runnableProposal(c.text, true), c.expected) << c.text;
        EXPECT_EQ(runnableProposal(c.text, false), std::nullopt) << c.text;
    }
    // With the flag false a structured reply is still accepted, so the flag governs raw text
    // alone.
    EXPECT_EQ(runnableProposal(R"({"title":"List","command":"ls"})", false), (P{"List", "ls", std::nullopt}));

    // Unlike runnableProposal, decode returns a proposal even for blank text or an unfilled
    // placeholder, so a result from it does not mean that there is something to run.
    EXPECT_EQ(decode("   "), (P{"Script", "", std::nullopt}));
    EXPECT_EQ(decode("  bash $SCRIPT "), (P{"bash $SCRIPT", "bash $SCRIPT", std::nullopt}));
    // The title skips the shebang and the blank line, while the command keeps them. In the next
    // case the lone # leaves no words, so the fixed title is used.
    EXPECT_EQ(decode("#!/bin/bash\n\necho done"), (P{"echo done", "#!/bin/bash\n\necho done", std::nullopt}));
    EXPECT_EQ(decode("#!/bin/sh\n#").title, "Script");
}

TEST(AutomationScriptDecoderTest, CanonicalOutputIsExact) {
    // Compared as text, so key order, escaped slashes and the empty string written for an absent
    // script all count. Accented letters stay unescaped.
    EXPECT_EQ(canonicalOutput({"Temp", "ls /tmp/x", std::nullopt}), R"({"command":"ls \/tmp\/x","script":"","title":"Temp"})");
    EXPECT_EQ(canonicalOutput({"Café \"ok\"", "echo é\n", "#!/bin/sh"}),
              "{\"command\":\"echo é\\n\",\"script\":\"#!\\/bin\\/sh\",\"title\":\"Café \\\"ok\\\"\"}");
    // What was written reads back as the same proposal.
    const P proposal{"Run", "bash $SCRIPT", "echo /done"};
    EXPECT_EQ(structuredProposal(canonicalOutput(proposal)), proposal);
    // A title made from the command is trimmed as a title read from JSON is, so the salvaged
    // proposal and the one read back from its canonical form agree.
    for (const std::string reply : {"\"command\":\"a\f\\n!\"", "{\"command\":\"a\f\n!\"}", "\"command\":\"\v\f\\n# b\u2028\""}) {
        // None of these replies is valid JSON: two lack braces and one holds raw control
        // characters inside a string. That leads them to the salvage path, where the title comes
        // from the command's own lines.
        const auto salvaged = structuredProposal(reply);
        ASSERT_TRUE(salvaged) << reply;
        EXPECT_EQ(salvaged->title, base::trimmed(salvaged->title)) << reply;
        EXPECT_EQ(structuredProposal(canonicalOutput(*salvaged)), salvaged) << reply;
    }
}

TEST(AutomationScriptDecoderTest, ProposalCoding) {
    records_test::expectRoundTrip(P{"T", "ls", std::nullopt});
    records_test::expectRoundTrip(P{"T", "bash $SCRIPT", "echo"});
    // The command is required, so decoding yields no value without it, while a null script reads
    // as an absent one.
    EXPECT_FALSE(records_test::decodeText<P>(R"({"title":"T"})").value);
    EXPECT_EQ(records_test::decodeText<P>(R"({"title":"T","command":"c","script":null})").value, (P{"T", "c", std::nullopt}));
}

}  // namespace
