#include <prefalda/OnboardingStep.h>

namespace prefalda {

std::optional<OnboardingStep> onboardingStep(int rawValue) {
    if (rawValue < 0 || rawValue >= int(allOnboardingSteps.size())) return std::nullopt;
    return OnboardingStep(rawValue);
}

const char* titleKey(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::welcome: return "Onboarding.StepWelcomeTitle";
    case OnboardingStep::pairSiriRemote: return "Onboarding.StepPairSiriRemoteTitle";
    case OnboardingStep::finished: return "Onboarding.StepFinishedTitle";
    }
    return "";
}

const char* subtitleKey(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::welcome: return "Onboarding.StepWelcomeSubtitle";
    case OnboardingStep::pairSiriRemote: return "Onboarding.StepPairSiriRemoteSubtitle";
    case OnboardingStep::finished: return "Onboarding.StepFinishedSubtitle";
    }
    return "";
}

}  // namespace prefalda
