#pragma once

#include <sonatrasettings/providers/TranscriptionProviderLogoKey.h>

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <optional>
#include <string>

namespace sonatrasettings {

// The square tile of a provider's mark: a white plate with a hairline border and a soft shadow,
// and on it the logo image or a badge of letters from the name. All lengths follow `size`.
struct TranscriptionProviderLogoViewModel {
    keelbase::TranscriptionProviderDescriptor provider;
    double size = 24;
    bool isInstalled = true;
    double opacity = 1;

    std::optional<TranscriptionProviderLogoKey> logoKey() const;
    // Initials of the first two words, or the first two characters of a one-word name; "API" or
    // "ASR" for a name without letters or numbers. Characters are grapheme clusters.
    std::string fallbackText() const;

    double cornerRadius() const { return size * 0.28; }
    double markEdge() const;
    double plateOpacity() const { return isInstalled ? 0.98 : 0.4; }
    double borderOpacity() const { return isInstalled ? 0.05 : 0.02; }
    double shadowOpacity() const { return isInstalled ? 0.12 : 0.04; }
    double shadowRadius() const { return size * 0.18; }
    double shadowOffsetY() const;
    // The badge's font size: the mark edge times 0.55 for up to two characters, else 0.42.
    double badgeFontSize() const;
    static constexpr double badgeMinimumScale = 0.62;
    static constexpr double badgeInset = 1;
    static constexpr double badgeTextOpacity = 0.7;
};

}  // namespace sonatrasettings
