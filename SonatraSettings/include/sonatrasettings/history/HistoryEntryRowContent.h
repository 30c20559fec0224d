#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// What one history row shows of its entry, decided without drawing.
struct HistoryEntryRowContent {
    enum class Tone { primary, secondary, red, orange };

    struct Badge {
        std::string text;  // "ASR fail", "LLM fail"
        Tone tone = Tone::red;
        friend bool operator==(const Badge&, const Badge&) = default;
    };
    struct Title {
        std::string text;
        std::optional<std::string> systemImageName;
        Tone tone = Tone::primary;
        friend bool operator==(const Title&, const Title&) = default;
    };
    // A labelled caption line ("Cleaned", "Polished", "Command", "Code", "Result").
    struct SecondaryLine {
        std::string label;
        std::string text;
        bool hasCopyCommandButton = false;
        friend bool operator==(const SecondaryLine&, const SecondaryLine&) = default;
    };
    struct ErrorLine {
        std::string text;
        Tone tone = Tone::red;
        friend bool operator==(const ErrorLine&, const ErrorLine&) = default;
    };
    struct Tag {
        std::string text;
        std::optional<std::string> systemImage;
        friend bool operator==(const Tag&, const Tag&) = default;
    };
    enum class Button { play, retry, copyFinalText, remove };

    std::optional<Badge> badge;
    std::optional<Title> title;
    std::optional<std::string> noSpeechText;
    std::vector<SecondaryLine> secondaryLines;
    std::optional<ErrorLine> errorLine;
    // Present (maybe empty) where the row has its tag line.
    std::optional<std::vector<Tag>> tags;
    std::vector<Button> buttons;

    // A failed entry whose retry cannot run (`retryUnavailableReason`) shows why instead of the
    // retry button, on a "Retry" line.
    explicit HistoryEntryRowContent(const keelbase::VoiceOperationHistoryEntry& entry,
                                    const std::optional<std::string>& retryUnavailableReason = std::nullopt);

    static constexpr std::size_t abstractLimit = 120;
};

// The entry's duration tag: an automation's run time, else the speech length, else the total
// latency; none when nothing was measured.
std::optional<std::string> historyDurationText(const keelbase::VoiceOperationHistoryEntry& entry);
// "850 ms" below a second, else "1.0s".
std::string historyDurationText(std::int64_t milliseconds);

// Which model call a row's retry makes: the whole operation for a recognition failure, the
// language-model step otherwise.
enum class HistoryRetryRoute { entry, llm };
HistoryRetryRoute retryRoute(const keelbase::VoiceOperationHistoryEntry& entry);

}  // namespace sonatrasettings
