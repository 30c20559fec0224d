#include <normalith/Normalith.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace normalith {
namespace {

struct Sentence {
    std::string spoken;
    std::string written;
};

TEST(EnglishPipelineTest, SentencesThroughTheEntry) {
    const std::vector<Sentence> sentences = {
        // Worked examples
        {"thirty five dollars", "$35"},
        {"fifty percent", "50%"},
        {"it is the twenty first", "it is the 21st"},
        {"I have five apples", "I have five apples"},
        {"I have five.", "I have 5."},
        {"Hello, world!", "Hello, world!"},
        {"Twenty Five Percent", "25%"},
        {"twenty-five", "twenty-five"},
        {"twenty  five", "twenty  five"},
        {"ten dollars and fifty cents\n", "$10.50\n"},
        {"two point five billion people", "2.5 billion people"},
        {"we met on may fifth twenty twenty", "we met on May 5 2020"},
        {"the first of june nineteen ninety was hot", "1 June 1990 was hot"},
        {"see you at quarter past three pm", "see you at 03:15 p.m."},
        {"the bus leaves at seven oh five", "the bus leaves at 07:05"},
        {"call five five five one two three four", "call 555-1234"},
        {"call me at five five five one two three four five six seven", "call me at 555-123-4567"},
        {"my SSN is one two three four five six seven eight nine", "my SSN is 123-45-6789"},
        {"dial double five five one two three four", "dial 555-1234"},
        {"write to jane dot doe at mail dot example dot org today", "write to jane.doe@mail.example.org today"},
        {"go to h t t p s colon slash slash example dot com slash about", "go to https://example.com/about"},
        {"version one dot five", "version 1.5"},
        {"meet at eleven o'clock", "meet at 11:00"},
        {"meet at five o'clock", "meet at 05:00"},
        {"meet at five o clock", "meet at 05:00"},
        {"eleven o clock", "11:00"},
        {"eleven o five", "11:05"},
        // Numbers that are not clock times
        {"twenty five dollars", "$25"},
        {"in nineteen forty five", "in 1945"},
        {"twenty twenty four", "2024"},
        {"call nine one one", "call 911"},
        {"call nine five one two three four", "call 951234"},
        {"one point five", "1.5"},
        {"one point eight four", "1.84"},
        {"the rate rose to two point four seven percent", "the rate rose to 2.47%"},
        {"call plus four four one two three", "call +44123"},
        {"a one to one meeting", "a one to one meeting"},
        {"two to three days", "two to three days"},
        {"nine to five", "nine to five"},
        {"five to ten minutes", "five to ten minutes"},
        {"three thirty", "03:30"},
        {"twenty one fifteen", "21:15"},
        {"twelve fifteen", "12:15"},
        {"ten to six", "05:50"},
        {"twenty to one", "12:40"},
        {"quarter to twelve", "11:45"},
        {"ten thirty first fifteen", "10:31:15"},
        // "and" is neither dropped nor summed
        {"bread and five eggs", "bread and five eggs"},
        {"two and you", "two and you"},
        {"between thirty and forty", "between thirty and forty"},
        {"between four and five o'clock", "between four and 05:00"},
        {"one hundred and five", "105"},
        {"two thousand and five", "2005"},
        // Dates made of filler words
        {"they march and sing", "they march and sing"},
        {"the fifth of may and june", "5 May and june"},
        {"it may one day rain", "it may one day rain"},
        {"MAY FIFTH", "May 5"},
        {"the fifth of may", "5 May"},
        {"january zero", "January 0"},
        {"the fifth of may five", "5 May 5"},
        // Numerals that are words
        {"my Nan", "my Nan"},
        {"to Infinity and beyond", "to Infinity and beyond"},
        // Addresses and prose
        {"my email is john at example dot com", "my email is john@example.com"},
        {"www dot example dot com", "www.example.com"},
        {"a dash of salt", "a dash of salt"},
        {"the colon is long", "the colon is long"},
        {"localhost colon 8080", "localhost:8080"},
        {"1 Slash 2", "1/2"},
        // Digit words inside other words
        {"double only", "double only"},
        {"double five", "55"},
        {"DOUBLE OH SEVEN", "007"},
        // Out of range
        {"one sextillion five", "one sextillion five"},
        {"half past 1e30", "half past 1e30"},
        {"january one sextillion", "january 1 sextillion"},
        {"million", "million"},
        {"a million", "a million"},
        {"million dollars", "million dollars"},
        {"  \n", "  \n"},
    };
    for (const auto& sentence : sentences) {
        EXPECT_EQ(Normalith::normalize(sentence.spoken, "en"), sentence.written) << "spoken: " << sentence.spoken;
    }
}

// A long transcript, the sentences above and those of the text passes run together, comes out as
// it was recorded: each pass rewrites it left to right, and what one sentence's rewrite leaves
// is what the next sentence's search starts from.
TEST(EnglishPipelineTest, LongTranscriptAsRecorded) {
    const std::string transcript = platform::testing::fixture("english-transcript.txt");
    ASSERT_GT(transcript.size(), 5000u);
    EXPECT_EQ(Normalith::normalize(transcript, "en"), platform::testing::fixture("english-transcript-written.txt"));
}

}  // namespace
}  // namespace normalith
