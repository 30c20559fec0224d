/*
 * Runs the provider details page in shown windows and drives it with real or scripted input. One
 * test moves the pointer and holds Alt through xdotool to prove that the refresh button opens the
 * debugger instead. The other walks the page through its states in both colour schemes, saving
 * screenshots and measuring text contrast on the way. Both put the page in a window owned by the
 * test class, and that window has to close before the page fixture goes. Since the page reacts
 * through the event loop, changes are awaited with settles() or followed by processEvents().
 */
#include <sonatrasettings/aiproviders/AIProviderDetailHeader.h>
#include <sonatrasettings/aiproviders/AIProviderModelList.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>
#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverView.h>

#include "AIProvidersPageFixture.h"

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <mirelunestorage/ModelFavoritesStorage.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace sonatrasettings {
namespace {

using namespace testing;
using platform::testing::runCommand;
using platform::ui::ColorScheme;

// 25 models under five owners; one a favourite, one selected.
AIProviderConfiguration officeServer() {
    auto configuration = configurationOf("C", "openai-compatible", "http://127.0.0.1:8000/v1");
    configuration.displayNameOverride = "Office Server";
    std::vector<std::string> ids;
    // Five owners times five sizes gives 25 ids, grouped by owner in this order. Index 7 below is
    // therefore the third size of the second owner, google/google-medium, and the selected
    // meta/meta-large is index 13.
    for (const char* owner : {"anthropic", "google", "meta", "mistral", "qwen"})
        for (const char* size : {"mini", "small", "medium", "large", "max"}) ids.push_back(std::string(owner) + "/" + owner + "-" + size);
    configuration.discoveredModels = modelsNamed(ids);
    configuration.discoveredModels[7].displayName = "Gemini Medium";
    configuration.selectedModelID = "meta/meta-large";
    configuration.lastValidation = keelbase::AIProviderValidationState::ready(base::Date{0});
    // Two headers, one with a value and one without, which the popover check at the end counts as
    // two rows.
    configuration.customHeaders = {headerOf("h1", "X-Team", false, "research"), headerOf("h2", "X-Token", true, std::nullopt, "ref")};
    return configuration;
}

// The page in a real window on a private X server without a window manager, whose keyboard
// the system reads as it is.
class AIProviderDetailsOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1600x1000x24", false};

protected:
    AIProviderDetailsOnXServer() { platform::ui::testing::ensureWidgetApplication(); }
    // Runs even when an ASSERT has left the test early, so a scripted key state does not leak into
    // a later test.
    ~AIProviderDetailsOnXServer() override { platform::ModifierKeyState::setCurrent(nullptr); }

    static bool settles(const std::function<bool()>& condition) {
        // The events are processed on each try, because the condition usually depends on input or
        // repaints that are still queued.
        return platform::testing::eventually([&] {
            QApplication::processEvents();
            return condition();
        });
    }
    // Shows the content in a new top-level window. The window belongs to windows_, and the layout
    // makes the content its child, so callers hand over a bare pointer and do not delete it. The
    // returned reference is to the widget itself and stays valid when the vector grows.
    QWidget& window(ColorScheme scheme, QWidget* content, QSize size) {
        auto& frame = windows_.emplace_back(std::make_unique<QWidget>());
        platform::ui::FormwellStyle::applyColorScheme(*frame, scheme);
        auto* column = new QVBoxLayout(frame.get());
        // Without margins the content gets the full window size that the caller asked for.
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        frame->setGeometry(40, 40, size.width(), size.height());
        frame->show();
        QApplication::processEvents();
        return *frame;
    }
    static void save(QWidget& widget, const std::string& name, ColorScheme scheme) {
        QApplication::processEvents();
        const auto file = platform::ui::testing::saveScreenshot(widget, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    static void expectReadable(QWidget& window) {
        QApplication::processEvents();
        const auto texts = platform::ui::testing::measureTexts(window);
        // A window without measured texts would pass the loop below unchecked, so that counts as a
        // failure too.
        EXPECT_FALSE(texts.empty());
        for (const auto& text : texts) EXPECT_GE(text.contrast, 4.5) << text.text;
    }

    // Closes the windows before the fixture whose model their pages read goes.
    struct WindowsClosed {
        std::vector<std::unique_ptr<QWidget>>& windows;
        // Destroying the windows deletes the pages inside them. An instance must be declared after
        // the page fixture, because locals are destroyed in reverse order; it also works when an
        // ASSERT returns early.
        ~WindowsClosed() { windows.clear(); }
    };

    std::vector<std::unique_ptr<QWidget>> windows_;
};

MIRELUNE_X_SERVER_TEST_F(AIProviderDetailsIntegrationTest, AIProviderDetailsOnXServer, AltHeldOverTheRefreshButtonOpensTheDebuggerInstead) {
    AIProvidersPageFixture f;
    WindowsClosed closed{windows_};
    f.store({configurationOf("ollama", "ollama")}, "ollama");
    int posted = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    base::ObserverRegistration spy(center, center.addObserver(AIProvidersSettingsPageModel::showModelDebuggerNotification,
                                                              [&](const base::Notification&) { ++posted; }));
    auto* page = new AIProvidersSettingsPage(f.model, f.state, *f.defaults);
    auto& frame = window(ColorScheme::light, page, {900, 640});
    frame.activateWindow();
    auto* refresh = page->detailHeader()->refreshButton();
    // xdotool takes screen coordinates, so the button's centre is mapped from the widget to the
    // screen.
    const QPoint target = refresh->mapToGlobal(refresh->rect().center());
    runCommand("xdotool mousemove " + std::to_string(target.x()) + " " + std::to_string(target.y()));
    // The window must be active and the button in its normal state before the key goes down, so
    // that the later change of symbol can be put down to Alt.
    ASSERT_TRUE(settles([&] { return frame.isActiveWindow(); }));
    ASSERT_EQ(page->detailHeader()->refreshSymbol(), "arrow.clockwise");

    runCommand("xdotool keydown alt");
    // The click waits until the page has noticed the key. Sent earlier, it could still land on the
    // plain refresh button.
    ASSERT_TRUE(settles([&] { return page->detailHeader()->refreshSymbol() == "ladybug"; }));
    runCommand("xdotool click 1");
    ASSERT_TRUE(settles([&] { return posted == 1; }));
    runCommand("xdotool keyup alt");
    ASSERT_TRUE(settles([&] { return page->detailHeader()->refreshSymbol() == "arrow.clockwise"; }));
    // Counted again after the key is released, to show that letting go of Alt neither posts a
    // second time nor starts a refresh.
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(f.callCount("refreshAIProviderModels"), 0u);
}

MIRELUNE_X_SERVER_TEST_F(AIProviderDetailsIntegrationTest, AIProviderDetailsOnXServer, ScreenshotsOfTheDetailsInLightAndDark) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        // A new fixture for each scheme, so the selection, favourites and refresh state left by
        // the light run do not show in the dark one.
        AIProvidersPageFixture f;
        WindowsClosed closed{windows_};
        const auto configuration = officeServer();
        f.store({configurationOf("ollama", "ollama"), configuration}, "C");
        // Written before the page is built. The favourite is the last of the 25 ids, so finding it
        // as the first row below proves that favourites are moved up.
        mirelunestorage::ModelFavoritesStorage::defaultsKey("C").write({"qwen/qwen-max"}, *f.defaults);
        auto* page = new AIProvidersSettingsPage(f.model, f.state, *f.defaults);
        auto& frame = window(scheme, page, {960, 760});
        auto& list = *page->modelList();
        ASSERT_FALSE(list.chipBar()->isHidden());
        const auto& items = list.rows()->items();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(std::get<AIProviderModelRow>(items.front()).model.id, "qwen/qwen-max");
        // Beside the favourite there are 24 other models, more than the ten that would still be
        // listed flat, so owner headings appear.
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) {
            return std::holds_alternative<AIProviderModelHeading>(item);
        }));
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) {
            const auto* row = std::get_if<AIProviderModelRow>(&item);
            return row && row->isSelected;
        }));
        EXPECT_GE(list.rows()->height(), 200);
        save(frame, "page-with-25-models", scheme);
        expectReadable(frame);

        list.searchField()->setFocus();
        QTest::keyClicks(list.searchField(), "qwen");
        page->pageModel().selectModel("qwen/qwen-max", "C");
        // Short enough that the highlight of the new selection, which lasts about 0.6 s, is still
        // on in the screenshot.
        f.wait(0.2);
        QApplication::processEvents();
        EXPECT_EQ(list.clearButton()->width(), 24);
        save(frame, "model-search-and-highlight", scheme);
        expectReadable(frame);
        list.clearButton()->click();
        // Long enough for that highlight to end before the header is captured.
        f.wait(1);
        QApplication::processEvents();

        f.state->setRefreshingAIProviderIDs({"C"});
        QApplication::processEvents();
        EXPECT_FALSE(page->detailHeader()->refreshButton()->isEnabled());
        save(*page->detailHeader(), "header-refreshing", scheme);

        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{58}));
        // Hiding and showing the page lets it take up the scripted key state. The wait asks for
        // the header anew on each try and allows for there being none.
        page->hide();
        page->show();
        ASSERT_TRUE(settles([&] { return page->detailHeader() && page->detailHeader()->refreshSymbol() == "ladybug"; }));
        // The refresh of "C" is still marked as running; with Alt held the button is enabled all
        // the same, since it now opens the debugger.
        EXPECT_TRUE(page->detailHeader()->refreshButton()->isEnabled());
        save(*page->detailHeader(), "header-alt-held", scheme);
        platform::ModifierKeyState::setCurrent(nullptr);

        QTest::mouseClick(page->detailHeader()->advancedSettingsButton(), Qt::LeftButton);
        ASSERT_TRUE(settles([&] { return page->detailHeader()->advancedSettings() != nullptr; }));
        auto* popover = page->detailHeader()->advancedSettingsPopover();
        // The popover's content can exist before the popover is on screen, so both are awaited
        // before sizes and contrast are measured.
        ASSERT_TRUE(settles([&] { return popover->isVisible(); }));
        EXPECT_EQ(page->headerRows().size(), 2u);
        EXPECT_EQ(page->detailHeader()->advancedSettings()->size(),
                  QSize(AdvancedSettingsPopoverView::width, AdvancedSettingsPopoverView::height));
        save(*popover, "advanced-settings-two-headers", scheme);
        expectReadable(*popover);
        // Closed while its page still exists; the windows are destroyed at the end of this round.
        popover->close();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace sonatrasettings
