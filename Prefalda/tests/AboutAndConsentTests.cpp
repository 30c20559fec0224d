#include "NotificationSpy.h"

#include "Screenshot.h"

#include <prefalda/AboutSettingsPage.h>
#include <prefalda/Acknowledgement.h>
#include <prefalda/AcknowledgmentsView.h>
#include <prefalda/AnalyticsConsentView.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <set>

namespace {

using namespace prefalda;
using mirelunestorage::StorageKeys;
using Strings = std::vector<std::string>;

class AboutAndConsentUiTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::testing::ensureWidgetApplication(); }
};

TEST_F(AboutAndConsentUiTest, EveryAcknowledgementHasATitleALicenceAndARepository) {
    const auto entries = acknowledgements();
    const Strings expected{"Qt",
                           "QCoro",
                           "ICU",
                           "nlohmann-json",
                           "GLib",
                           "libudev",
                           "AT-SPI",
                           "libopus",
                           "libvterm",
                           "SQLite",
                           "libsecret",
                           "libpulse",
                           "alsa-lib",
                           "libxkbcommon",
                           "XCB",
                           "CLD2",
                           "MeCab",
                           "MeCab IPA dictionary",
                           "PocketSphinx",
                           "SphinxBase",
                           "PocketSphinx en-US model",
                           "whisper.cpp",
                           "OpenCC data"};
    Strings titles;
    for (const Acknowledgement& entry : entries) {
        SCOPED_TRACE(entry.title);
        titles.push_back(entry.title);
        ASSERT_TRUE(entry.license.has_value());
        EXPECT_GT(entry.license->size(), 200u) << "the full licence text";
        EXPECT_EQ(entry.text, std::nullopt);
        ASSERT_TRUE(entry.repository.has_value());
        EXPECT_EQ(entry.repository->rfind("https://", 0), 0u);
    }
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), titles.size());
    EXPECT_NE(entries[0].license->find("Qt"), std::string::npos);
}

TEST_F(AboutAndConsentUiTest, TheFirstEntryIsSelectedAndTheDetailFollowsTheSelection) {
    AcknowledgmentsView view;
    view.resize(760, 520);
    EXPECT_EQ(view.selectedAcknowID(), "Qt");
    ASSERT_NE(view.detail(), nullptr);
    EXPECT_EQ(view.detail()->findChild<QLabel*>("title")->text(), "Qt");
    EXPECT_EQ(view.sidebar()->currentRow(), 0);
    prefalda::testing::settledScreenshot(view, "acknowledgements");
    platform::ui::FormwellStyle::applyColorScheme(view, platform::ui::ColorScheme::dark);
    prefalda::testing::settledScreenshot(view, "acknowledgements-dark");
    platform::ui::FormwellStyle::applyColorScheme(view, platform::ui::ColorScheme::light);

    view.sidebar()->setCurrentRow(3);
    EXPECT_EQ(view.selectedAcknowID(), "nlohmann-json");
    EXPECT_EQ(view.detail()->findChild<QLabel*>("title")->text(), "nlohmann-json");
    view.sidebar()->clearSelection();
    EXPECT_EQ(view.selectedAcknowID(), std::nullopt);
    EXPECT_EQ(view.detail(), nullptr);
    view.select("missing");
    EXPECT_EQ(view.detail(), nullptr) << "no title matches";
}

TEST_F(AboutAndConsentUiTest, TheBodyIsTheLicenceElseTheFreeText) {
    struct Case {
        const char* name;
        std::optional<std::string> text, license;
        std::optional<std::string> body;
    };
    const Case cases[] = {{"licence", "free", "MIT", "MIT"},
                          {"an empty licence hides even the free text", "free", "", std::nullopt},
                          {"free text without a licence", "free", std::nullopt, "free"},
                          {"neither", std::nullopt, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Acknowledgement entry{"Component", c.text, c.license, std::nullopt};
        EXPECT_EQ(entry.body(), c.body);
        AcknowledgmentsView view({entry});
        const auto* body = view.detail()->findChild<QPlainTextEdit*>("body");
        EXPECT_EQ(body ? std::optional(body->toPlainText().toStdString()) : std::nullopt, c.body);
        EXPECT_EQ(view.detail()->findChild<QLabel*>("repository"), nullptr);
    }
}

TEST_F(AboutAndConsentUiTest, TheAboutPagePostsOneAcknowledgementsRequestPerPress) {
    prefalda::testing::NotificationSpy spy({AboutSettingsPage::showAcknowledgementsNotification});
    AboutSettingsPage page;
    page.resize(640, 600);
    page.show();
    auto* button = page.aboutView()->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(spy.posts, (Strings{"Mirelune.ShowAcknowledgements"}));
    const std::string host = mirelunestorage::AppPrivacySettings::privacyPolicyURL().host();
    EXPECT_EQ(AboutSettingsPage::copyrightText(), "© 2026 " + host);
    prefalda::testing::settledScreenshot(page, "about-page");
}

TEST_F(AboutAndConsentUiTest, EscapeAndReturnAnswerTheConsentQuestion) {
    struct Case {
        Qt::Key key;
        bool allowed;
        const char* screenshot;
    };
    const Case cases[] = {{Qt::Key_Escape, false, "consent-light"}, {Qt::Key_Return, true, "consent-dark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowed);
        auto defaults = platform::testing::inMemoryDefaults();
        StorageKeys.fullPrivacyModeEnabled.write(true, *defaults);
        std::vector<std::string> order;
        prefalda::testing::NotificationSpy spy({mirelunestorage::mirelunePrivacySettingsChanged}, [&] {
            order.push_back("posted");
            return std::string(StorageKeys.analyticsConsentCompleted.read(*defaults) ? "answered " : "") +
                   (StorageKeys.analyticsEventsEnabled.read(*defaults) ? "allowed" : "refused");
        });
        AnalyticsConsentView card([&] { order.push_back("completed"); }, *defaults);
        platform::ui::FormwellStyle::applyColorScheme(card, c.allowed ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light);
        card.adjustSize();
        EXPECT_EQ(card.width(), AnalyticsConsentView::cardWidth + 2 * AnalyticsConsentView::padding);
        prefalda::testing::settledScreenshot(card, c.screenshot);
        QTest::keyClick(&card, c.key);
        EXPECT_EQ(spy.posts, (Strings{std::string("Mirelune.PrivacySettingsChanged answered ") + (c.allowed ? "allowed" : "refused")}));
        EXPECT_EQ(order, (Strings{"posted", "completed"}));
        EXPECT_TRUE(StorageKeys.fullPrivacyModeEnabled.read(*defaults)) << "full privacy stays untouched";
    }
}

}  // namespace
