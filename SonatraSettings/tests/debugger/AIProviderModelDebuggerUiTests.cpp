/*
 * Checks the provider debugger window against a fake model whose answers are scripted, and held
 * back where a test needs a request to stay open. A request goes from the button or the view model
 * to the model; its answer is turned into a presentation on the global thread pool and lands
 * through main thread events. Tests therefore wait with settles() when an outcome should show and
 * with settlesDropped() when it should be ignored. The last test covers the colours of a single
 * payload block without a model.
 */
#include "WidgetApplicationFirst.h"

#include <sonatrasettings/debugger/AIProviderModelDebuggerView.h>
#include <sonatrasettings/debugger/DebugPayloadBlock.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>

#include <QPushButton>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::AIProviderConfiguration;
using keelbase::AIProviderModelDiscoveryDebugResult;
using Script = testing::AsyncScript<AIProviderModelDiscoveryDebugResult>;

// Leaving out the override differs from passing an empty one: an empty override is itself the name
// shown.
AIProviderConfiguration namedConfiguration(std::string id, std::string providerID, std::optional<std::string> nameOverride = std::nullopt) {
    AIProviderConfiguration configuration;
    configuration.id = std::move(id);
    configuration.providerID = std::move(providerID);
    configuration.displayNameOverride = std::move(nameOverride);
    return configuration;
}

// An error message here means the provider answered with a failure, so the exchange is still there
// to show. Pass std::nullopt for the headers to leave them out, since the default fills them in.
AIProviderModelDiscoveryDebugResult exchangeOf(std::optional<std::string> body, std::optional<std::string> errorMessage = std::nullopt,
                                               std::optional<std::string> responseHeaders = std::string("content-type: application/json")) {
    AIProviderModelDiscoveryDebugResult result;
    result.exchange.requestHeaders = "GET /v1/models\nauthorization: [REDACTED]";
    result.exchange.responseHeaders = std::move(responseHeaders);
    result.exchange.responseBody = std::move(body);
    result.errorMessage = std::move(errorMessage);
    return result;
}

// For an unknown id the result is a text that names it, so a missing template shows up as a
// readable mismatch instead of an empty name.
std::string templateName(const std::string& id) {
    for (const auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors()) {
        if (descriptor.id == id) return descriptor.displayName;
    }
    return "no template " + id;
}

// A compact JSON body of about `bytes` bytes.
std::string bodyOfBytes(std::size_t bytes) {
    std::string body = "{\"data\":[";
    // Stops within 40 bytes of the target, leaving room for a last entry and the closing brackets.
    // For 2000 the loop ends at 1960 or more, and an entry with a three-digit number adds 19
    // bytes, so the body has 1962 to 1980 bytes and stays below the target.
    for (int i = 0; body.size() + 40 < bytes; ++i) body += (i ? "," : "") + std::string("{\"id\":\"model-") + std::to_string(i) + "\"}";
    return body + "]}";
}

// Each test starts with two configurations, the first of them selected. The application object is
// declared ahead of the harness, so it is constructed before it and destroyed after it.
class AIProviderModelDebuggerUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        configure({namedConfiguration("openai-work", "openai"), namedConfiguration("ollama-home", "ollama")}, "openai-work");
    }
    // Replaces the configurations and the selection and writes the other settings back as they
    // were.
    void configure(std::vector<AIProviderConfiguration> configurations, std::string selected) {
        auto settings = harness.model().sonatraSettings();
        settings.aiProviderConfigurations = std::move(configurations);
        settings.selectedAIProviderID = std::move(selected);
        harness.model().setSonatraSettings(settings);
    }
    std::unique_ptr<AIProviderModelDebuggerView> window() {
        auto view = std::make_unique<AIProviderModelDebuggerView>(harness.model());
        view->resize(760, 620);
        view->show();
        return view;
    }
    // Waits for the presentations, built on the thread pool, to land.
    static bool settles(AIProviderModelDebuggerView& view) {
        // Call it after a request has started: with any status other than running it returns true
        // at once. It returns false if the request is still running when the time limit is
        // reached.
        return QTest::qWaitFor([&] { return view.viewModel().status() != DebugRequestStatus::running; }, platform::testing::hangGuardMilliseconds);
    }
    // Lets a released answer that the view model drops run to its end: its presentation is built on
    // the global pool and lands through the main thread's events.
    static void settlesDropped() {
        // The order matters: the pool must finish first, because the events handled next are the
        // ones its work has posted.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(platform::testing::hangGuardMilliseconds));
        platform::testing::processEvents();
    }
    testing::FakeSonatraSettingsModel::Scripts& scripts() { return harness.model().scripts; }

    testing::WidgetApplicationFirst application;
    testing::FakeModelHarness harness;
};

TEST_F(AIProviderModelDebuggerUiTest, TheSelectedConfigurationAndItsName) {
    struct Case {
        const char* name;
        std::vector<AIProviderConfiguration> configurations;
        std::string selected;
        std::optional<std::string> configurationID;
        std::string providerName;
    };
    // The name comes from the override if there is one, even an empty one, then from the
    // provider's template, and last from the raw provider id, as with "acme-llm". A selected id
    // that matches nothing falls back to the first configuration.
    const Case cases[] = {
        {"none", {}, "", std::nullopt, "No provider selected"},
        {"an unknown selected id takes the first", {namedConfiguration("a", "ollama"), namedConfiguration("b", "openai")}, "gone", "a",
         templateName("ollama")},
        {"the selected one", {namedConfiguration("a", "ollama"), namedConfiguration("b", "openai")}, "b", "b", templateName("openai")},
        {"an empty override", {namedConfiguration("a", "openai", "")}, "a", "a", ""},
        {"an override", {namedConfiguration("a", "openai", "Work")}, "a", "a", "Work"},
        {"an unknown kind", {namedConfiguration("a", "acme-llm")}, "a", "a", "acme-llm"},
    };
    for (const Case& c : cases) {
        configure(c.configurations, c.selected);
        // The settings are in place before the window is made, and each case gets a window of its
        // own, so nothing carries over.
        auto view = window();
        const auto selected = view->viewModel().selectedConfiguration();
        EXPECT_EQ(selected ? std::optional(selected->id) : std::nullopt, c.configurationID) << c.name;
        EXPECT_EQ(view->shownProviderName().toStdString(), c.providerName) << c.name;
        EXPECT_EQ(view->requestButton()->isEnabled(), c.configurationID.has_value()) << c.name;
        EXPECT_EQ(view->shownMessage(), "No model request captured yet.") << c.name;
    }
}

TEST_F(AIProviderModelDebuggerUiTest, WithoutAConfigurationARequestFailsAtOnce) {
    configure({}, "");
    auto view = window();
    // The button is disabled without a configuration, so the request is made through the view
    // model. It fails before returning, which is why nothing is waited for, and the model is never
    // called.
    view->viewModel().requestAllModels();
    EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::failed);
    EXPECT_EQ(view->shownError(), "Select an AI provider before requesting models.");
    EXPECT_TRUE(harness.model().callsNamed("debugAIProviderModelDiscovery").empty());
}

TEST_F(AIProviderModelDebuggerUiTest, ASecondRequestCancelsTheFirstWhoseOutcomeNeverShows) {
    auto view = window();
    // A held script keeps the answer back until release() is called, which leaves the window in
    // its running state for as long as the test needs.
    scripts().debugAIProviderModelDiscovery = Script::succeeding(exchangeOf(std::string("{\"first\":true}"))).held();
    QTest::mouseClick(view->requestButton(), Qt::LeftButton);
    EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::running);
    EXPECT_FALSE(view->requestButton()->isEnabled());
    EXPECT_EQ(view->shownMessage(), "Requesting provider models...");

    scripts().debugAIProviderModelDiscovery = Script::succeeding(exchangeOf(std::string("{\"second\":true}"))).held();
    // The button is disabled while a request runs, so the second request has to go through the
    // view model.
    view->viewModel().requestAllModels();
    // Held answers come out in the order of their requests, so this lets out the first one, which
    // the second request has already replaced.
    ASSERT_TRUE(harness.model().held().release("debugAIProviderModelDiscovery"));
    // settles() would not do here: the second request keeps the status at running, so it would
    // wait until its time limit.
    settlesDropped();
    EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::running) << "the first request's answer is dropped";
    EXPECT_EQ(view->viewModel().displayResult(), std::nullopt);

    ASSERT_TRUE(harness.model().held().release("debugAIProviderModelDiscovery"));
    ASSERT_TRUE(settles(*view));
    EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::success);
    // The blocks are request headers, response headers and body, in that order, so index 2 is the
    // body.
    ASSERT_EQ(view->blocks().size(), 3u);
    EXPECT_EQ(view->blocks()[2]->shownText(), "{\n  \"second\": true\n}");
    EXPECT_EQ(harness.model().callsNamed("debugAIProviderModelDiscovery").size(), 2u);
    // The model is asked by configuration id, "openai-work", and not by the provider id "openai".
    EXPECT_EQ(harness.model().callsNamed("debugAIProviderModelDiscovery")[0].arguments, std::vector<std::string>{"openai-work"});
}

TEST_F(AIProviderModelDebuggerUiTest, AnAnswerWithAnErrorShowsItsBlocksAThrownFailureNone) {
    struct Case {
        const char* name;
        Script script;
        QString error;
        std::size_t blocks;
        std::optional<QString> message;
    };
    // Both cases end as failed, but the first still has an exchange to show in three blocks. A
    // thrown failure brings none, so the window falls back to the message it shows before any
    // request.
    const Case cases[] = {
        {"an error message with a body", Script::succeeding(exchangeOf(std::string("{\"error\":\"bad key\"}"), std::string("HTTP 401: bad key"))),
         "HTTP 401: bad key", 3, std::nullopt},
        {"a thrown failure", Script::failing("The request timed out."), "The request timed out.", 0, QString("No model request captured yet.")},
    };
    for (const Case& c : cases) {
        auto view = window();
        scripts().debugAIProviderModelDiscovery = c.script;
        QTest::mouseClick(view->requestButton(), Qt::LeftButton);
        ASSERT_TRUE(settles(*view)) << c.name;
        EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::failed) << c.name;
        EXPECT_EQ(view->shownError(), c.error) << c.name;
        EXPECT_EQ(view->blocks().size(), c.blocks) << c.name;
        EXPECT_EQ(view->shownMessage(), c.message) << c.name;
        // A failure must leave the button usable, so the request can be tried again.
        EXPECT_TRUE(view->requestButton()->isEnabled()) << c.name;
    }
}

TEST_F(AIProviderModelDebuggerUiTest, OnlyASmallBodyIsPrettyPrintedAndMissingPartsShowPlaceholders) {
    const std::string large = bodyOfBytes(10000);
    const std::string small = bodyOfBytes(2000);
    // Headers that happen to be JSON are expected back unchanged, since pretty-printing applies to
    // the body.
    const std::string jsonHeaders = "{\"x-request-id\":\"abc\"}";
    struct Case {
        const char* name;
        AIProviderModelDiscoveryDebugResult result;
        QString requestHeaders, responseHeaders, body;
        std::optional<QString> bodyFooter;
    };
    // The first body has at least 9962 bytes, well over the 5 KB limit, so it is shown as received
    // with a note. The second stays under 2000 bytes and is reformatted without one. Absent
    // headers and an absent body each get their own placeholder.
    const Case cases[] = {
        {"a 10000-byte body", exchangeOf(large), "GET /v1/models\nauthorization: [REDACTED]", "content-type: application/json",
         QString::fromStdString(large), QString("JSON prettify skipped because the response is larger than 5 KB.")},
        {"a 2000-byte body and JSON headers", exchangeOf(small, std::nullopt, jsonHeaders), "GET /v1/models\nauthorization: [REDACTED]",
         QString::fromStdString(jsonHeaders), QString::fromStdString(*prettyPrintedDebugJSON(small)), std::nullopt},
        {"no response headers or body", exchangeOf(std::nullopt, std::nullopt, std::nullopt), "GET /v1/models\nauthorization: [REDACTED]",
         "No response header", "No response body", std::nullopt},
    };
    for (const Case& c : cases) {
        auto view = window();
        scripts().debugAIProviderModelDiscovery = Script::succeeding(c.result);
        QTest::mouseClick(view->requestButton(), Qt::LeftButton);
        ASSERT_TRUE(settles(*view)) << c.name;
        ASSERT_EQ(view->blocks().size(), 3u) << c.name;
        EXPECT_EQ(view->blocks()[0]->shownText(), c.requestHeaders) << c.name;
        EXPECT_EQ(view->blocks()[1]->shownText(), c.responseHeaders) << c.name;
        EXPECT_EQ(view->blocks()[2]->shownText(), c.body) << c.name;
        EXPECT_EQ(view->blocks()[2]->shownFooter(), c.bodyFooter) << c.name;
        EXPECT_EQ(view->shownError(), std::nullopt) << c.name;
    }
}

TEST_F(AIProviderModelDebuggerUiTest, ClosingTheWindowDuringARequestLeavesItIdleSoItCanAskAgain) {
    auto view = window();
    scripts().debugAIProviderModelDiscovery = Script::succeeding(exchangeOf(std::string("{\"late\":true}"))).held();
    QTest::mouseClick(view->requestButton(), Qt::LeftButton);
    ASSERT_EQ(view->viewModel().status(), DebugRequestStatus::running);

    // Closing cancels the request and resets the status at once, before the held answer is let
    // out.
    view->close();
    EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::idle);
    // The answer arrives after the cancellation and must not bring the status or a result back.
    ASSERT_TRUE(harness.model().held().release("debugAIProviderModelDiscovery"));
    settlesDropped();
    EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::idle) << "the cancelled request changes nothing";
    EXPECT_EQ(view->viewModel().displayResult(), std::nullopt);

    // Closing hides the view without destroying it, so the same object is shown again and must
    // accept a new request.
    view->show();
    EXPECT_TRUE(view->requestButton()->isEnabled());
    EXPECT_EQ(view->shownMessage(), "No model request captured yet.");
    // This script is not held, so the answer comes without a release and settles() can wait for
    // it.
    scripts().debugAIProviderModelDiscovery = Script::succeeding(exchangeOf(std::string("{\"fresh\":true}")));
    QTest::mouseClick(view->requestButton(), Qt::LeftButton);
    ASSERT_TRUE(settles(*view));
    EXPECT_EQ(view->viewModel().status(), DebugRequestStatus::success);
    EXPECT_EQ(view->blocks()[2]->shownText(), "{\n  \"fresh\": true\n}");
}

TEST_F(AIProviderModelDebuggerUiTest, AViewGoneDuringARequestIsNeverWrittenTo) {
    scripts().debugAIProviderModelDiscovery = Script::succeeding(exchangeOf(std::string("{}"))).held();
    auto view = window();
    view->viewModel().requestAllModels();
    // The view and its view model are destroyed while the answer is still held. Letting it out
    // afterwards runs the whole delivery with no view left; there is nothing to compare, so the
    // test passes by getting through without a crash.
    view.reset();
    ASSERT_TRUE(harness.model().held().release("debugAIProviderModelDiscovery"));
    settlesDropped();
}

// A block's text takes the window's text colour once a payload replaces the placeholder, and
// follows the appearance after that.
TEST(DebugPayloadBlockColours, APayloadAfterThePlaceholderShowsInTheWindowsTextColour) {
    using platform::ui::ColorScheme;
    namespace FormwellStyle = platform::ui::FormwellStyle;
    testing::WidgetApplicationFirst application;
    // Both starting schemes are tried, so a text colour fixed for one appearance cannot pass.
    for (const ColorScheme first : {ColorScheme::dark, ColorScheme::light}) {
        const ColorScheme other = first == ColorScheme::dark ? ColorScheme::light : ColorScheme::dark;
        QWidget window;
        FormwellStyle::applyColorScheme(window, first);
        // The window is the parent and deletes the block at the end of each round.
        auto* block = new DebugPayloadBlock("Response Body", std::nullopt, "No response body.", 60, 200, std::nullopt, &window);
        window.show();
        // Read before any payload is set, so the check below can tell that the colour really
        // changed.
        const QColor placeholderColor = block->shownTextColor();

        block->setContent(std::string("{}"), std::nullopt);
        EXPECT_EQ(block->shownTextColor(), FormwellStyle::palette(first).color(QPalette::WindowText));
        EXPECT_NE(block->shownTextColor(), placeholderColor);

        // The block is not touched between the switch and the check, so it has to pick up the new
        // palette by itself.
        FormwellStyle::applyColorScheme(window, other);
        EXPECT_EQ(block->shownTextColor(), FormwellStyle::palette(other).color(QPalette::WindowText));
    }
}

}  // namespace
}  // namespace sonatrasettings
