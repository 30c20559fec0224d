#pragma once

#include <string>
#include <string_view>

namespace sonatrasettings {

// The logo file a language-model provider id shows: the compatible templates show the mark of
// the service they imitate, and the Volcengine service shows its model family's. Exact,
// case-sensitive; every other id is its own key.
std::string aiProviderLogoKey(std::string_view providerID);

// The square tile of a language-model provider's mark: a white plate with a hairline border
// and a soft shadow, and on it the logo or two letters of the logo key. Every length follows
// `size`; the colours stay the same in both appearances. A caller holding a configuration
// reference passes keelbase::templateProviderID of it.
struct AIProviderLogoViewModel {
    std::string providerID;
    double size = 18;
    double opacity = 1;

    std::string logoKey() const { return aiProviderLogoKey(providerID); }
    // The first two characters of the logo key, upper-cased.
    std::string fallbackBadge() const;

    double cornerRadius() const { return size * 0.28; }
    double contentEdge() const;
    double shadowRadius() const { return size * 0.18; }
    double shadowOffsetY() const;
    double badgeFontSize() const { return size * 0.28; }

    static constexpr double plateOpacity = 0.98;
    static constexpr double borderOpacity = 0.05;
    static constexpr double borderWidth = 0.5;
    static constexpr double shadowOpacity = 0.12;
    static constexpr double badgeTextOpacity = 0.7;
    static constexpr double badgeMinimumScale = 0.62;

    friend bool operator==(const AIProviderLogoViewModel&, const AIProviderLogoViewModel&) = default;
};

}  // namespace sonatrasettings
