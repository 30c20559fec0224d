#pragma once

#include <platform/ui/Binding.h>

#include <functional>
#include <optional>
#include <string>

namespace sonatrasettings {

// A captioned entry for one credential. The owner is told to save on Return and whenever the
// entry loses the focus, except for the one loss of focus that directly follows a press of the
// clear button (the owner saves the cleared value itself). While the stored value is not known
// (`unavailable` says why: the keychain still reading, or unreadable) the entry takes no input and
// asks for no save, so nothing it holds meanwhile can replace or remove what is stored.
struct CredentialInputFieldModel {
    std::string title;
    std::string prompt;
    bool isSecure = false;
    platform::ui::Binding<std::string> text;
    std::function<void()> onPersist;
    std::function<void()> onClear;
    std::optional<std::string> unavailable;
    bool isFocused = false;
    bool isClearingValue = false;

    bool showsClearButton() const { return !unavailable && !text.get().empty(); }
    double trailingPadding() const { return showsClearButton() ? clearStripWidth : 0; }
    static constexpr double clearStripWidth = 28;

    void submit() const;
    void pressClear();
    void userEdited(const std::string& newText);
    void focusChanged(bool focused);
};

}  // namespace sonatrasettings
