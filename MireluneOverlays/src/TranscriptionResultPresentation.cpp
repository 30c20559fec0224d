/*
 * Holds a result's text with its optional rewrite choices, and turns plain option strings into
 * choices so that later code has one form to read.
 */
#include <mireluneoverlays/TranscriptionResultPresentation.h>

#include <base/Text.h>

namespace mireluneoverlays {

TranscriptionResultPresentation::TranscriptionResultPresentation(std::string text, std::optional<std::vector<keelbase::RewriteChoice>> choices,
                                                                 std::optional<std::string> sourceText,
                                                                 const std::optional<std::vector<std::string>>& options, Mode mode,
                                                                 bool isSelection)
    : text(std::move(text)), choices(std::move(choices)), sourceText(std::move(sourceText)), mode(mode), isSelection(isSelection) {
    // Given choices win over options. With neither, choices stays empty.
    if (this->choices || !options) return;
    // Each option replaces the whole source, counted in graphemes, not bytes: "héllo" gives the
    // range 0 to 5. Without a source the range is 0 to 0.
    const auto end = std::int64_t(this->sourceText ? base::graphemeCount(*this->sourceText) : 0);
    this->choices.emplace();
    for (const std::string& option : *options) this->choices->push_back({option, 0, end});
}

std::optional<std::vector<std::string>> TranscriptionResultPresentation::options() const {
    if (!choices) return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& choice : *choices) texts.push_back(choice.text);
    return texts;
}

}  // namespace mireluneoverlays
