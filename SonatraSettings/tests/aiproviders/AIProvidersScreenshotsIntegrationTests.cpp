/*
 * Shows the provider page and the logo tiles in real windows on a private X server, in the light
 * and the dark scheme, and saves a picture of each state. One page is walked through a selected
 * custom provider, a refused key save, full privacy and an empty list; widget state is checked
 * before each picture, and text contrast is measured in every state but full privacy. The windows
 * belong to the test class and are cleared by hand, because the page refers to objects that live
 * shorter than the test.
 */
#include <sonatrasettings/aiproviders/AIProviderKeysSection.h>
#include <sonatrasettings/aiproviders/AIProviderLogoView.h>
#include <sonatrasettings/aiproviders/AIProviderSidebar.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>

#include "AIProvidersPageFixture.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/settings/SonatraSettings.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>

namespace sonatrasettings {
namespace {

using namespace testing;
using platform::ui::ColorScheme;

class AIProvidersPageOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1600x1000x24", false};

protected:
    AIProvidersPageOnXServer() { platform::ui::testing::ensureWidgetApplication(); }

    // A window of the scheme around `content`, shown.
    QWidget& window(ColorScheme scheme, QWidget* content, QSize size) {
        // The layout makes `content` a child of the window, so the window owns and deletes it. The
        // returned reference stays good when `windows_` grows, since only the pointers move.
        auto& frame = windows_.emplace_back(std::make_unique<QWidget>());
        platform::ui::FormwellStyle::applyColorScheme(*frame, scheme);
        auto* column = new QVBoxLayout(frame.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        frame->resize(size);
        frame->show();
        QApplication::processEvents();
        return *frame;
    }
    // Every text of the window keeps 4.5:1 against what lies behind it.
    static void expectReadable(QWidget& window) {
        QApplication::processEvents();
        const auto texts = platform::ui::testing::measureTexts(window);
        // With no text found the loop below would check nothing and the test would pass.
        EXPECT_FALSE(texts.empty());
        for (const auto& text : texts) EXPECT_GE(text.contrast, 4.5) << text.text;
    }
    void save(QWidget& widget, const std::string& name, ColorScheme scheme) {
        QApplication::processEvents();
        const auto file = platform::ui::testing::saveScreenshot(widget, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    std::vector<std::unique_ptr<QWidget>> windows_;
};

MIRELUNE_X_SERVER_TEST_F(AIProvidersScreenshotIntegrationTest, AIProvidersPageOnXServer, ThePageInItsMainStates) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        {
            AIProvidersPageFixture f;
            auto configurations = keelbase::SonatraSettings::defaultSettings().aiProviderConfigurations;
            // The states are set by position in the default list, so they move to other providers
            // if its order changes.
            configurations[0].discoveredModels = modelsNamed({"llama3.2", "qwen2.5"});
            configurations[0].lastValidation = keelbase::AIProviderValidationState::ready(base::Date{0});
            configurations[2].lastValidation = keelbase::AIProviderValidationState::failed("401", base::Date{0});
            auto custom = configurationOf("C", "openai-compatible", "http://127.0.0.1:8000/v1");
            custom.displayNameOverride = "Office Server";
            custom.selectedModelID = "mistral-small";
            custom.discoveredModels = modelsNamed({"mistral-small"});
            custom.customHeaders = {headerOf("h", "X-Team", false, "research")};
            configurations.push_back(custom);
            f.store(configurations, "C");
            // Planted before the page is built, so the page finds a stored key when it first fills
            // its drafts.
            f.model.plantCredential(keyReference("C"), "sk-office");
            auto* page = new AIProvidersSettingsPage(f.model, f.state, *f.defaults);
            auto& frame = window(scheme, page, {900, 620});
            EXPECT_EQ(page->sidebar()->highlightedID(), "C");
            EXPECT_EQ(page->sidebar()->width(), AIProviderSidebar::fixedWidth);
            ASSERT_NE(page->keysSection(), nullptr);
            EXPECT_TRUE(page->detailPanel()->isEnabled());
            EXPECT_FALSE(page->deleteProviderButton()->isHidden());
            save(frame, "custom-provider-selected", scheme);
            expectReadable(frame);
            // Adding the toolbar to this layout gives it the new window as parent, so it is
            // pictured apart from the page.
            auto& tools = window(scheme, page->toolbar(), {240, 40});
            EXPECT_FALSE(page->addProviderButton()->isHidden());
            save(tools, "toolbar", scheme);
            expectReadable(tools);

            // The selected text is replaced by the first typed character, so the field holds just
            // "sk-new-key" when Return saves it. The refusal is scripted before the typing because
            // the save takes the script in force when it runs.
            page->keysSection()->apiKeyField()->setFocus();
            page->keysSection()->apiKeyField()->selectAll();
            f.model.scripts.saveAIProviderAPIKey = AsyncScript<NoValue>::failing(longKeychainRefusal);
            QTest::keyClicks(page->keysSection()->apiKeyField(), "sk-new-key");
            QTest::keyClick(page->keysSection()->apiKeyField(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_TRUE(page->keysSection()->statusLine()->property("reportsFailure").toBool());
            EXPECT_FALSE(page->keysSection()->statusLine()->isHidden());
            save(frame, "refused-key-save", scheme);
            expectReadable(frame);

            f.setFullPrivacy(true);
            // "openai" is a remote service, so under full privacy its row is gone from the
            // sidebar. The selection stays, which is why no row is highlighted and the panel is
            // disabled rather than empty.
            f.select("openai");
            QApplication::processEvents();
            EXPECT_FALSE(page->banner()->isHidden());
            EXPECT_FALSE(page->detailPanel()->isEnabled());
            EXPECT_EQ(page->sidebar()->highlightedID(), "");
            save(frame, "full-privacy-remote-disabled", scheme);

            f.store({}, "");
            f.setFullPrivacy(false);
            QApplication::processEvents();
            EXPECT_NE(page->emptyState(), nullptr);
            save(frame, "empty-state", scheme);
            expectReadable(frame);
            // The page refers to the model, state and defaults of `f`, so its window has to go
            // before `f` leaves the scope.
            windows_.clear();
        }
    }
}

MIRELUNE_X_SERVER_TEST_F(AIProvidersScreenshotIntegrationTest, AIProvidersPageOnXServer, EveryLogoTileWithBadgeFallbacks) {
    std::vector<std::string> ids;
    for (const auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors()) ids.push_back(descriptor.id);
    // These ids show badges: "OpenAI-Compatible" misses the mapping by its capitals, "x" gives a
    // one-letter badge and the empty id a blank one.
    for (const char* fallback : {"OpenAI-Compatible", "acme", "x", ""}) ids.push_back(fallback);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        auto* sheet = new QWidget;
        auto* grid = new QGridLayout(sheet);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(12);
        int row = 0;
        for (const auto& id : ids) {
            int column = 0;
            // Columns 0 to 3 take the four sizes, 4 the faded tile and 5 the label, which makes
            // the five tiles per id counted below.
            for (const double size : {10.0, 18.0, 20.0, 40.0}) grid->addWidget(new AIProviderLogoView({id, size, 1}), row, column++);
            grid->addWidget(new AIProviderLogoView({id, 40, 0.4}), row, column++);
            grid->addWidget(new QLabel(id.empty() ? QString("(empty)") : QString::fromStdString(id)), row, column);
            ++row;
        }
        // Each row needs 40 for its tallest tile and 12 of spacing, hence 52 an id; the 60 covers
        // the two 16-pixel margins with room to spare.
        auto& frame = window(scheme, sheet, {420, 60 + int(ids.size()) * 52});
        EXPECT_EQ(sheet->findChildren<AIProviderLogoView*>().size(), ids.size() * 5);
        save(frame, "logo-tiles", scheme);
        windows_.clear();
    }
}

}  // namespace
}  // namespace sonatrasettings
