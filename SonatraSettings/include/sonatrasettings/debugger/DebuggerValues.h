#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonatrasettings {

// Where the model of a pipeline step runs.
enum class DebugModelSource { local, cloud };

// A model as the pipeline debugger names it; no source when it is neither a known local nor
// a known cloud model.
struct DebugModelMetadata {
    std::string displayName;
    std::optional<DebugModelSource> source;
    friend bool operator==(const DebugModelMetadata&, const DebugModelMetadata&) = default;
};

// One row of the pipeline debugger: a step's label, its text (the placeholder without one),
// its time in milliseconds and the model that made it.
struct OutputLineModel {
    std::string label;
    std::optional<std::string> value;
    std::string placeholder;
    bool isError = false;
    std::optional<std::int64_t> timing;
    std::optional<DebugModelMetadata> modelMetadata;
    bool showsParenthesizedModelName = false;
    friend bool operator==(const OutputLineModel&, const OutputLineModel&) = default;
};

// The pipeline debugger's bar: the live status and the one primary button.
struct DebuggerToolbarModel {
    enum class Tint { accent, red, green };

    std::string title;
    std::string statusText;
    bool isActive = false;     // a test is armed or running
    bool isCapturing = false;  // audio is being captured
    double latestDuration = 0; // seconds of the last captured audio

    std::string buttonTitle() const;
    const char* buttonSymbol() const;
    Tint buttonTint() const;

    friend bool operator==(const DebuggerToolbarModel&, const DebuggerToolbarModel&) = default;
};

// The chip's name, parenthesised when asked, and what accessibility reads for it.
std::string debugModelChipName(const DebugModelMetadata& metadata, bool showsParenthesizedName);
std::string debugModelChipAccessibilityLabel(const DebugModelMetadata& metadata);

}  // namespace sonatrasettings
