#include <sonatrasettings/providers/CredentialInputFieldModel.h>

namespace sonatrasettings {

void CredentialInputFieldModel::submit() const {
    if (onPersist && !unavailable) onPersist();
}

void CredentialInputFieldModel::pressClear() {
    if (unavailable) return;
    isClearingValue = true;
    if (onClear) onClear();
}

void CredentialInputFieldModel::userEdited(const std::string& newText) {
    // Typing after a clear is a new value that the next loss of focus must save.
    isClearingValue = false;
    text.set(newText);
}

void CredentialInputFieldModel::focusChanged(bool focused) {
    const bool wasFocused = isFocused;
    isFocused = focused;
    if (focused) {
        // A clear pressed while the entry had no focus is not followed by a loss of focus.
        isClearingValue = false;
        return;
    }
    if (!wasFocused) return;
    if (isClearingValue) {
        isClearingValue = false;
        return;
    }
    submit();
}

}  // namespace sonatrasettings
