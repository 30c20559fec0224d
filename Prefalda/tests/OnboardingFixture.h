/*
 * Gives the onboarding tests one shared world: makeView builds an assistant over the fake model
 * and the in-memory defaults, and what the assistant reports back lands in the vectors and the
 * counter at the bottom. Polling follows the manual scheduler, so a test advances it by hand,
 * while answers that travel through the Qt event loop are awaited with settles. A view holds
 * callbacks into the fixture and must not outlive it.
 */
#pragma once

#include <prefalda/OnboardingView.h>
#include <prefalda/testing/FakePrefaldaModel.h>
#include <prefalda/testing/ScriptedPermissionServices.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace prefalda::testing {

// An assistant over the fake model, the scripted seams, in-memory defaults and a manual clock,
// with every permission granted at first.
class OnboardingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::ensureWidgetApplication();
        model.script([](auto& values) { values.microphonePermissionStatus = PermissionStatus::granted; });
    }

    std::unique_ptr<OnboardingView> makeView(bool reportsScreens = true) {
        auto view = std::make_unique<OnboardingView>(
            model, platform::ui::Binding<bool>{[this] { return isPresented; }, [this](const bool& value) {
                                                   // Writes are recorded as well as applied, so a
                                                   // repeated write of the same value still shows in
                                                   // the vector.
                                                   presentedWrites.push_back(value);
                                                   isPresented = value;
                                               }},
            reportsScreens ? std::function<void(OnboardingStep)>([this](OnboardingStep step) { viewed.push_back(step); }) : nullptr,
            *defaults);
        // There is no context object, so the connection lasts as long as the view's notifier;
        // several views in one test add to the same count.
        QObject::connect(&view->changes(), &platform::ui::Notifier::changed, [this] { ++changeCount; });
        return view;
    }

    // Runs the event loop until `condition` holds (the system's answers come back through it).
    static bool settles(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
        return platform::testing::eventually(
            [&] {
                QApplication::processEvents();
                return condition();
            },
            timeout);
    }

    platform::testing::ManualScheduler scheduler;
    // Constructed from scheduler, so it has to be declared after it; it is then destroyed first.
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    ScriptedPermissionServices services;
    FakePrefaldaModel model;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    bool isPresented = true;
    std::vector<bool> presentedWrites;
    std::vector<OnboardingStep> viewed;
    int changeCount = 0;
};

}  // namespace prefalda::testing
