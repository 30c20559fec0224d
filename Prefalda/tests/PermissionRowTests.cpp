/*
 * Checks how permission states turn into what a row shows, without creating widgets. System
 * answers are first mapped to a PermissionStatus; a row view then derives its badge or button,
 * labels, icon and metrics from that status and its two actions. The overview builds such row
 * views from a list of states and passes taps on together with the row's kind. Views are plain
 * values here, so tests change a field and read the derived results again.
 */
#include <prefalda/PermissionRowView.h>
#include <prefalda/PermissionsOverviewView.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace prefalda;
using platform::MicrophoneAuthorization;
using platform::SpeechRecognizerAuthorizationStatus;

// The two system enums number their cases differently: 1 is restricted for audio but denied for
// speech, and 2 is the other way round. One shared cast would therefore swap the two meanings.
// Values outside the known range, such as 7 and 9, fall back to notDetermined, so a new system
// answer never counts as granted.
TEST(PermissionStatusMappingTest, SystemAnswersMapByMeaning) {
    const std::pair<int, PermissionStatus> audio[] = {{0, PermissionStatus::notDetermined}, {1, PermissionStatus::restricted},
                                                      {2, PermissionStatus::denied},        {3, PermissionStatus::granted},
                                                      {7, PermissionStatus::notDetermined}, {9, PermissionStatus::notDetermined}};
    for (const auto& [raw, status] : audio) EXPECT_EQ(permissionStatus(MicrophoneAuthorization(raw)), status) << "audio " << raw;
    const std::pair<int, PermissionStatus> speech[] = {{0, PermissionStatus::notDetermined}, {1, PermissionStatus::denied},
                                                       {2, PermissionStatus::restricted},    {3, PermissionStatus::granted},
                                                       {7, PermissionStatus::notDetermined}, {9, PermissionStatus::notDetermined}};
    for (const auto& [raw, status] : speech)
        EXPECT_EQ(permissionStatus(SpeechRecognizerAuthorizationStatus(raw)), status) << "speech " << raw;
}

// The order matters beyond this test, since rows are addressed by position elsewhere: 0
// accessibility, 1 microphone, 2 speech recognition.
TEST(PermissionKindTest, RawValuesInOrder) {
    EXPECT_EQ(base::allCases<PermissionKind>(),
              (std::vector<PermissionKind>{PermissionKind::accessibility, PermissionKind::microphone, PermissionKind::speechRecognition}));
    EXPECT_EQ(base::fromRawValue<PermissionKind>("speechRecognition"), PermissionKind::speechRecognition);
    EXPECT_EQ(base::fromRawValue<PermissionKind>("camera"), std::nullopt);
}

// Builds a compact microphone row with both callbacks empty. The secondary label is left empty on
// purpose for the fallback check, so a test that needs another label sets it on view.state.
PermissionRowView row(PermissionStatus status, PermissionAction primary, PermissionAction secondary, bool requesting = false) {
    return {{PermissionKind::microphone, "mic.fill", "Microphone", "Records your voice", status, "Allow", primary, "", secondary, requesting},
            true,
            {},
            {}};
}

// Status is looked at first, and each status then looks at one action at most. Granted ignores
// both actions. Not determined depends on the primary one: none gives requiredBadge even when the
// secondary is openSettings. Denied and restricted depend on the secondary one: with none there is
// only a badge, even if the primary is request.
TEST(PermissionRowViewTest, TrailingContentFollowsStatusThenActions) {
    using enum PermissionAction;
    using enum PermissionTrailingContent;
    struct Case {
        PermissionStatus status;
        PermissionAction primary, secondary;
        PermissionTrailingContent trailing;
        const char* statusText;
    };
    const Case cases[] = {
        {PermissionStatus::granted, request, openSettings, grantedBadge, "Granted"},
        {PermissionStatus::granted, none, none, grantedBadge, "Granted"},
        {PermissionStatus::notDetermined, none, openSettings, requiredBadge, "Required"},
        {PermissionStatus::notDetermined, request, none, grantButton, "Required"},
        {PermissionStatus::notDetermined, openSettings, none, grantButton, "Required"},
        {PermissionStatus::denied, request, none, deniedBadge, "Denied"},
        {PermissionStatus::denied, request, openSettings, settingsButton, "Denied"},
        {PermissionStatus::restricted, none, none, deniedBadge, "Denied"},
        {PermissionStatus::restricted, request, request, settingsButton, "Denied"},
    };
    for (const Case& c : cases) {
        const auto view = row(c.status, c.primary, c.secondary);
        EXPECT_EQ(view.trailingContent(), c.trailing) << int(c.status) << "/" << int(c.primary) << "/" << int(c.secondary);
        EXPECT_EQ(view.statusText(), c.statusText) << int(c.status);
        EXPECT_EQ(view.tileIcon(), c.status == PermissionStatus::granted ? "checkmark.circle.fill" : "mic.fill");
    }
}

TEST(PermissionRowViewTest, LabelsBusyStateAndEmptyCallbacks) {
    auto view = row(PermissionStatus::notDetermined, PermissionAction::request, PermissionAction::none);
    EXPECT_EQ(view.grantButtonLabel(), "Allow");
    EXPECT_TRUE(view.isGrantButtonEnabled());
    // An empty secondary label falls back to a default text, whereas an empty primary label is
    // returned as it is. While a request runs, the busy text replaces the primary label whatever
    // it holds.
    EXPECT_EQ(view.settingsButtonLabel(), "Open Settings");
    view.state.secondaryActionLabel = "System Settings";
    EXPECT_EQ(view.settingsButtonLabel(), "System Settings");
    view.state.primaryActionLabel = "";
    EXPECT_EQ(view.grantButtonLabel(), "");
    view.state.isRequesting = true;
    EXPECT_EQ(view.grantButtonLabel(), "Requesting…");
    EXPECT_FALSE(view.isGrantButtonEnabled());
    // No callbacks: the buttons do nothing, and nothing breaks.
    view.primaryAction();
    view.secondaryAction();
}

TEST(PermissionRowViewTest, CompactAndRegularMetrics) {
    // The values are positional and must follow the field order of PermissionRowMetrics; a field
    // added in the middle shifts all that come after it.
    const PermissionRowMetrics compact{12, 12, 10, 32, 18, 8, 2, 13, 11, 11, 10, 5, true};
    const PermissionRowMetrics regular{14, 16, 12, 40, 22, 10, 3, 14, 12, 12, 12, 6, false};
    EXPECT_EQ(row(PermissionStatus::granted, PermissionAction::none, PermissionAction::none).metrics(), compact);
    auto view = row(PermissionStatus::granted, PermissionAction::none, PermissionAction::none);
    view.isCompact = false;
    EXPECT_EQ(view.metrics(), regular);
}

TEST(PermissionsOverviewViewTest, ModesTitleAndCallbacksCarryTheKind) {
    // The bool tells the callbacks apart: false for primary, true for secondary. With the kind
    // beside it, a tap sent to the wrong callback or carrying the wrong row's kind shows up in the
    // list.
    std::vector<std::pair<PermissionKind, bool>> taps;
    PermissionsOverviewView overview{PermissionsOverviewView::Mode::guided,
                                     {row(PermissionStatus::granted, PermissionAction::none, PermissionAction::none).state,
                                      {PermissionKind::speechRecognition}},
                                     std::string("Title"),
                                     [&](PermissionKind kind) { taps.push_back({kind, false}); },
                                     [&](PermissionKind kind) { taps.push_back({kind, true}); }};
    EXPECT_EQ(overview.shownTitle(), "Title");
    EXPECT_EQ(overview.rowSpacing(), 8);
    auto views = overview.rowViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(views[0].isCompact);
    // The rows are tapped in reverse order and with different actions, so neither position nor
    // action can be mixed up unnoticed.
    views[1].primaryAction();
    views[0].secondaryAction();
    EXPECT_EQ(taps, (std::vector<std::pair<PermissionKind, bool>>{{PermissionKind::speechRecognition, false}, {PermissionKind::microphone, true}}));

    // Dashboard mode drops the title even though one is still set, and switches to wider spacing
    // and regular rows.
    overview.mode = PermissionsOverviewView::Mode::dashboard;
    EXPECT_EQ(overview.shownTitle(), std::nullopt);
    EXPECT_EQ(overview.rowSpacing(), 10);
    EXPECT_FALSE(overview.rowViews()[0].isCompact);

    overview.onPrimaryAction = {};
    // The row views are fetched again because those in views were made before the callback was
    // cleared. The tap must then do nothing, leaving the two earlier entries.
    overview.rowViews()[0].primaryAction();
    EXPECT_EQ(taps.size(), 2u);
}

}  // namespace
