#pragma once

#include <array>
#include <optional>

namespace prefalda {

// The setup assistant's steps, in order; the raw value is the position.
enum class OnboardingStep : int { welcome = 0, pairSiriRemote = 1, finished = 2 };

inline constexpr std::array<OnboardingStep, 3> allOnboardingSteps{OnboardingStep::welcome, OnboardingStep::pairSiriRemote,
                                                                  OnboardingStep::finished};

// None for a raw value outside 0 … 2.
std::optional<OnboardingStep> onboardingStep(int rawValue);
// The localization keys of the step's title and of its subtitle.
const char* titleKey(OnboardingStep step);
const char* subtitleKey(OnboardingStep step);

}  // namespace prefalda
