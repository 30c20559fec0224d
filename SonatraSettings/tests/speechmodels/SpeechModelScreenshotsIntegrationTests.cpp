/*
 * Drives the real recognition settings page on a private X server and turns its states into
 * screenshots, checking layout and text contrast before each one is saved. A test first sets up
 * model state, the selection or the credential state through the inherited fixture, then calls
 * page() for a shown window and reaches deeper levels with synthetic mouse and key events. Each
 * test runs its steps once in light and once in dark, with a new page each round, while the
 * fixture's model and state live on through the whole test. Whatever a round changes there must
 * therefore be undone or set again before the next one.
 */
#include "SpeechModelPageFixture.h"

#include "SonatraSettingsStrings.h"

#include <sonatrasettings/StoredCredentialState.h>
#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningAlert.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterPicker.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsButtonStyles.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPage.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTabSwitcher.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/Text.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace sonatrasettings {
namespace {

using platform::ui::ColorScheme;
using Tab = TranscriptionModelsTab;
using Descriptor = keelbase::TranscriptionProviderDescriptor;

// The speech model pages over the built-in catalogue, in both appearances, under a private X
// server, saved for people to look at.
class SpeechModelPagesOnXServer : public ::testing::Test, protected testing::SpeechModelPageFixture {
public:
    // The screen is larger than the 760 by 980 window that page() asks for, so the window fits on
    // it whole.
    static constexpr platform::testing::XServerSetup xServer{"1600x1200x24", false};

protected:
    // The page model and the tests share this one catalogue pointer, so ids taken from local_ and
    // cloud_ also exist on the page. The catalogue must hold at least one cloud row, because
    // front() on an empty list is undefined.
    SpeechModelPagesOnXServer() {
        base::setCollationLocale("en");
        // The built-in rows; the local model shown is the built-in Whisper Small.
        catalogue_ = RecognitionModelsSettingsPageModel::builtInCatalogue();
        // local_ keeps its default value if no row has this id, and localModelID() dereferences
        // its local backend, so the id here has to follow the built-in catalogue if that is
        // renamed.
        for (const auto& row : *catalogue_)
            if (row.id == "openai-whisper-small") local_ = row;
        cloud_ = TranscriptionModelsCatalogue::cloudProviders(*catalogue_).front();
    }
    // The collation locale is set through a free function and not through this object, so it has
    // to be set again when the fixture goes.
    ~SpeechModelPagesOnXServer() override { base::setCollationLocale(""); }

    // Builds a new page over the fixture's current model and state, so a test selects and prepares
    // first and calls this afterwards. The caller owns the page, and it closes when the pointer
    // goes out of scope at the end of a round.
    std::unique_ptr<RecognitionModelsSettingsPage> page(ColorScheme scheme) {
        auto page = std::make_unique<RecognitionModelsSettingsPage>(
            std::make_unique<RecognitionModelsSettingsPageModel>(model(), state(), catalogue_), "en", &defaults());
        // The scheme is applied before show(), so the first frame is already drawn in the
        // appearance under test.
        platform::ui::FormwellStyle::applyColorScheme(*page, scheme);
        page->resize(760, 980);
        page->show();
        // An EXPECT is used because the fatal ASSERT macros need a function that returns void, and
        // this one returns the page.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get(), platform::testing::hangGuardMilliseconds));
        settle();
        return page;
    }
    // Handling one event can post further ones, such as a layout request that leads to a repaint,
    // so a single pass may leave work behind. Four passes give such chains room, and the fixed
    // number keeps the helper from looping without end when events keep coming.
    static void settle() {
        for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
    }
    static std::string suffix(ColorScheme scheme) { return scheme == ColorScheme::light ? "-light" : "-dark"; }
    // Settles first so that the picture shows the state after the last click, and checks that the
    // file exists so that a picture that was not written fails the test.
    static void save(QWidget& widget, const std::string& name) {
        settle();
        const auto file = platform::ui::testing::saveScreenshot(widget, name);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    // A row's texts are faded on purpose while it cannot be selected (a model not downloaded yet).
    static bool isFaded(const QWidget& widget) {
        // A widget without an effect gives a null pointer here, which qobject_cast passes through
        // as null, and so does an effect of another kind. Both count as not faded, as does an
        // opacity of exactly 1.
        const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget.graphicsEffect());
        return effect && effect->opacity() < 1;
    }
    // Every text shown reads at 4.5:1 on what lies behind it: the labels and the titled buttons
    // wholly inside the window's visible part (rows scrolled out of view are not drawn) that are
    // not faded.
    static void expectReadable(QWidget& window) {
        // Contrast is measured on the pixels of one grab of the window, not on palette values, so
        // pending repaints have to be done before the grab.
        settle();
        const QImage image = window.grab().toImage();
        int measured = 0;
        const auto measure = [&](QWidget& widget, const QString& text, QRect area) {
            // The visible region must cover the whole widget. A label of 200 by 20 whose lower 5
            // pixels are scrolled away has a visible box of 200 by 15, differs from its own
            // rectangle and is skipped, since half a line of text would give a misleading
            // contrast.
            if (!widget.isVisibleTo(&window) || text.trimmed().isEmpty() || widget.visibleRegion().boundingRect() != widget.rect()) return;
            if (isFaded(widget)) return;
            // The area arrives in the widget's own coordinates and the image is in the window's,
            // so the corner is mapped while the size stays the same.
            const QRect inWindow(widget.mapTo(&window, area.topLeft()), area.size());
            if (!image.rect().contains(inWindow)) return;
            ++measured;
            EXPECT_GE(platform::ui::testing::drawnContrast(image, inWindow), 4.5) << text.toStdString();
        };
        for (auto* label : window.findChildren<QLabel*>()) measure(*label, label->text(), label->contentsRect());
        // The 3 pixels taken off each side keep the button's border out of the measurement. A
        // button of 80 by 32 is measured over 74 by 26.
        for (auto* button : window.findChildren<QAbstractButton*>()) measure(*button, button->text(), button->rect().adjusted(3, 3, -3, -3));
        // With so many reasons to skip a widget the loops could pass without having looked at a
        // single text, so at least one measurement is required.
        EXPECT_GT(measured, 0);
    }
    // Model states are keyed by the id of the local model, which is separate from the provider id
    // that select() takes. It may be called only while local_ has a local backend, as the result
    // is dereferenced.
    std::string localModelID() const { return local_.backend.localModel()->id; }
    // Returns void because ASSERT_NE leaves the function with a bare return. The catalogue is a
    // pushed level inside the same page window, so the caller goes on using the page it already
    // holds.
    void openCatalogue(RecognitionModelsSettingsPage& page) {
        QTest::mouseClick(&page.installedModelsCard(), Qt::LeftButton);
        settle();
        ASSERT_NE(page.catalogue(), nullptr);
    }

    std::shared_ptr<const std::vector<Descriptor>> catalogue_;
    Descriptor local_;
    Descriptor cloud_;
};

// Three selections in two appearances give six pictures. The memory section is expected for the
// local and the default selection and hidden for the cloud one.
MIRELUNE_X_SERVER_TEST_F(SpeechModelScreenshotsIntegrationTest, SpeechModelPagesOnXServer, TheRecognitionPageForALocalACloudAndTheDefaultSelection) {
    struct Case {
        const char* name;
        std::string selection;
        bool memoryCard;
    };
    const Case cases[] = {{"recognition-local", local_.id, true},
                          {"recognition-cloud", cloud_.id, false},
                          {"recognition-default", keelbase::SonatraSettings::defaultSettings().selectedTranscriptionProviderID, true}};
    // Marks the local model as installed once, before the loops, since the rounds below change the
    // selection and nothing else.
    setState(localModelID(), true);
    for (const auto& c : cases)
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            SCOPED_TRACE(std::string(c.name) + suffix(scheme));
            // The selection comes before page(), so the row is built for this case from the start.
            select(c.selection);
            auto shown = page(scheme);
            ASSERT_NE(shown->asrRow(), nullptr);
            EXPECT_EQ(shown->asrRow()->model().provider.id, c.selection);
            EXPECT_EQ(shown->localModelMemorySection()->isVisible(), c.memoryCard);
            EXPECT_TRUE(shown->advancedSection()->isVisible());
            // The card and the row span the same column.
            EXPECT_EQ(shown->installedModelsCard().width(), shown->asrRow()->width());
            EXPECT_GT(shown->installedModelsCard().height(), 40);
            EXPECT_EQ(shown->asrRow()->findChild<QLabel*>("unsupportedNote"), nullptr);
            expectReadable(*shown);
            save(*shown, c.name + suffix(scheme));
        }
}

// The selected model's file was found damaged and removed while the page was closed (at the
// start-up preload): its row says so where its status goes, and asks for a new download.
MIRELUNE_X_SERVER_TEST_F(SpeechModelScreenshotsIntegrationTest, SpeechModelPagesOnXServer, TheSelectedModelRemovedAsDamagedSaysSo) {
    const std::string note = "The model file was found damaged and was removed. Download the model again.";
    // The whole state is replaced, so the model counts as missing and the error text is the one
    // thing the row has to show for it.
    model().update([&](auto& live) {
        auto state = keelbase::LocalTranscriptionModelState::missing(localModelID());
        state.lastError = note;
        live.localModelStates[localModelID()] = state;
    });
    select(local_.id);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(suffix(scheme));
        auto shown = page(scheme);
        ASSERT_NE(shown->asrRow(), nullptr);
        const auto* status = shown->asrRow()->findChild<QLabel*>("statusMessage");
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->isVisible());
        // Compared as a whole, so a row that shortened the note or put words around it would fail.
        EXPECT_EQ(status->text().toStdString(), note);
        expectReadable(*shown);
        save(*shown, "recognition-damaged-model-removed" + suffix(scheme));
    }
}

// One page is taken through four stages in a row: the plain local list, the filtered list, an
// expanded cloud row and full privacy. Each stage starts from what the one before left, so their
// order matters.
MIRELUNE_X_SERVER_TEST_F(SpeechModelScreenshotsIntegrationTest, SpeechModelPagesOnXServer, TheCatalogueFilteredUnderFullPrivacyAndWithAnExpandedCloudRow) {
    setState(localModelID(), true);
    // The system recognizer rows are marked as installed too, so the local tab has them to list
    // next to the Whisper model.
    for (const auto& row : TranscriptionModelsCatalogue::localProviders(*catalogue_))
        if (TranscriptionModelsCatalogue::isAppleSpeechProvider(row)) setState(row.backend.localModel()->id, true);
    select(local_.id);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(suffix(scheme));
        // The catalogue has to open with its tab switcher, which full privacy takes away.
        setFullPrivacy(false);
        auto shown = page(scheme);
        openCatalogue(*shown);
        auto& catalogue = *shown->catalogue();
        EXPECT_EQ(catalogue.model().selectedTab, Tab::local);
        ASSERT_NE(catalogue.tabSwitcher(), nullptr);
        EXPECT_TRUE(catalogue.tabSwitcher()->isVisible());
        ASSERT_NE(shown->backButton(), nullptr);
        // The toolbar sits in the pushed level's header, on the back button's line.
        EXPECT_EQ(catalogue.toolbar()->mapTo(shown.get(), QPoint(0, 0)).y() < catalogue.searchField().mapTo(shown.get(), QPoint(0, 0)).y(), true);
        expectReadable(*shown);
        save(*shown, "catalogue-local" + suffix(scheme));

        QTest::keyClicks(&catalogue.searchField(), "small");
        settle();
        // The loop below would pass on an empty list, so the search must have left at least one
        // row.
        ASSERT_FALSE(catalogue.localRows().empty());
        for (auto* row : catalogue.localRows()) {
            EXPECT_TRUE(base::localizedCaseInsensitiveContains(row->model().provider.name, "small")) << row->model().provider.name;
            EXPECT_EQ(row->width(), catalogue.localRows().front()->width());
        }
        // A selected chip reads too.
        ASSERT_FALSE(catalogue.chips().empty());
        // The click makes the catalogue build its chips again, so a pointer taken before it must
        // not be used after it. That is why chips() is asked again below.
        QTest::mouseClick(catalogue.chips().back(), Qt::LeftButton);
        settle();
        ASSERT_FALSE(catalogue.chips().empty());  // drawn again, selected
        EXPECT_TRUE(catalogue.chips().back()->isSelected());
        expectReadable(*shown);
        save(*shown, "catalogue-local-filtered" + suffix(scheme));
        // The chip and the search text are cleared before the tab changes. The text applies to the
        // cloud tab as well, so "small" left in the field could hide the cloud row looked up next.
        QTest::mouseClick(catalogue.chips().back(), Qt::LeftButton);
        catalogue.searchField().clear();
        settle();

        QTest::mouseClick(catalogue.tabSwitcher()->segmentButton(Tab::cloud), Qt::LeftButton);
        settle();
        ASSERT_EQ(catalogue.model().selectedTab, Tab::cloud);
        auto* row = catalogue.cloudRow(cloud_.id);
        ASSERT_NE(row, nullptr);
        // The editor belongs to the expanded state, so it is asked for after the click on the
        // chevron has been handled.
        QTest::mouseClick(&row->chevron(), Qt::LeftButton);
        settle();
        ASSERT_NE(row->editor(), nullptr);
        EXPECT_TRUE(row->editor()->isVisible());
        EXPECT_EQ(row->editor()->width() <= row->width(), true);
        expectReadable(*shown);
        save(*shown, "catalogue-cloud-expanded" + suffix(scheme));

        // Privacy is turned on while the cloud tab is open, so the page has to move to the local
        // tab by itself, without a click.
        setFullPrivacy(true);
        settle();
        ASSERT_NE(catalogue.banner(), nullptr);
        EXPECT_TRUE(catalogue.banner()->isVisible());
        EXPECT_EQ(catalogue.model().selectedTab, Tab::local);
        ASSERT_NE(catalogue.localTitle(), nullptr);
        EXPECT_TRUE(catalogue.localTitle()->isVisible());
        // Allows up to 48 pixels of margin: in a catalogue 760 wide, the banner must be at least
        // 712.
        EXPECT_GE(catalogue.banner()->width(), catalogue.width() - 48);  // across the page
        expectReadable(*shown);
        save(*shown, "catalogue-full-privacy" + suffix(scheme));
        // The setting outlives this page, so it is turned off before the next round builds another
        // one.
        setFullPrivacy(false);
    }
}

// A keyring left locked: the cloud services stand in a group of their own, each closed row saying
// why with its Try Again.
MIRELUNE_X_SERVER_TEST_F(SpeechModelScreenshotsIntegrationTest, SpeechModelPagesOnXServer, TheCloudCatalogueWhoseKeychainWasNotRead) {
    // The catalogue opens on the tab of the selected model, so selecting a cloud provider spares
    // this test a click on the switcher.
    select(cloud_.id);
    model().setCredentialsState(StoredCredentialState::unreadable("The keyring is locked: it was not unlocked."));
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(suffix(scheme));
        auto shown = page(scheme);
        openCatalogue(*shown);
        auto& catalogue = *shown->catalogue();
        ASSERT_EQ(catalogue.model().selectedTab, Tab::cloud);
        // The list is compared whole: the unreadable group must stand alone, with no configured or
        // available group beside it.
        EXPECT_EQ(catalogue.sectionTitles(), std::vector<std::string>{localized(TranscriptionModelsCatalogue::unreadableSectionTitleKey)});
        auto* row = catalogue.cloudRow(cloud_.id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->unreadableLine()->isVisible());
        EXPECT_TRUE(row->readAgainButton()->isVisible());
        expectReadable(*shown);
        save(*shown, "catalogue-cloud-keychain-not-read" + suffix(scheme));
    }
}

// Both popovers are grabbed as widgets of their own, so contrast is measured against each
// popover's image and not against the page's.
MIRELUNE_X_SERVER_TEST_F(SpeechModelScreenshotsIntegrationTest, SpeechModelPagesOnXServer, TheLanguageFilterAndTheDownloadSourcePopovers) {
    select(local_.id);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(suffix(scheme));
        auto shown = page(scheme);
        openCatalogue(*shown);
        auto& catalogue = *shown->catalogue();
        auto* picker = catalogue.languagePicker();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->button().height(), 32);
        QTest::mouseClick(&picker->button(), Qt::LeftButton);
        settle();
        auto* content = picker->popoverContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->size(),
                  QSize(TranscriptionLanguageFilterPickerModel::popoverWidth, TranscriptionLanguageFilterPickerModel::popoverHeight));
        // A single letter filters the list, so the picture shows a filled search field over its
        // results.
        QTest::keyClicks(&content->searchField(), "e");
        settle();
        expectReadable(*content);
        save(*content, "language-filter" + suffix(scheme));
        // The language popover is closed before the gear is clicked, so that the click goes to the
        // button. After this, content is no longer used.
        QTest::keyClick(&content->searchField(), Qt::Key_Escape);
        settle();

        ASSERT_NE(catalogue.gearButton(), nullptr);
        QTest::mouseClick(catalogue.gearButton(), Qt::LeftButton);
        settle();
        auto* popover = catalogue.downloadSettingsPopover();
        ASSERT_NE(popover, nullptr);
        EXPECT_TRUE(popover->isVisible());
        EXPECT_GE(popover->width(), 200);
        expectReadable(*popover);
        save(*popover, "download-source" + suffix(scheme));
        // Closed by hand before the page that opened it is destroyed at the end of the round.
        popover->close();
    }
}

// Choosing a local model that memory is too small for must ask first, and Cancel must leave the
// selection as it was.
MIRELUNE_X_SERVER_TEST_F(SpeechModelScreenshotsIntegrationTest, SpeechModelPagesOnXServer, TheMemoryAlertNamesTheModel) {
    setState(localModelID(), true);
    // Starting from a cloud selection makes the choice of the local model a real change, and gives
    // the check after Cancel a value that the local model's id cannot match.
    select(cloud_.id);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(suffix(scheme));
        // Set again in each round before the page is built, so the page opens with this assessment
        // in place.
        assessTooLittle();
        auto shown = page(scheme);
        openCatalogue(*shown);
        auto& catalogue = *shown->catalogue();
        // With a cloud model selected the catalogue opens on the cloud tab, so the local rows have
        // to be brought up first.
        QTest::mouseClick(catalogue.tabSwitcher()->segmentButton(Tab::local), Qt::LeftButton);
        settle();
        // Stays null when the model is not listed, which the assertion after the loop turns into a
        // clear failure instead of a crash.
        TranscriptionProviderRow* row = nullptr;
        for (auto* listed : catalogue.localRows())
            if (listed->model().provider.id == local_.id) row = listed;
        ASSERT_NE(row, nullptr);
        auto* selectButton = row->findChild<QAbstractButton*>("selectButton");
        ASSERT_NE(selectButton, nullptr);
        QTest::mouseClick(selectButton, Qt::LeftButton);
        settle();
        ASSERT_NE(catalogue.memoryWarningAlert(), nullptr);
        auto* box = catalogue.memoryWarningAlert()->messageBox();
        ASSERT_NE(box, nullptr);
        // The message box is a window of its own, so the wait in page() does not cover it. It must
        // be exposed before it is measured and grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box, platform::testing::hangGuardMilliseconds));
        EXPECT_TRUE(box->text().contains(QString::fromStdString(local_.name)));
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->palette().color(QPalette::Window), shown->palette().color(QPalette::Window));  // the page's appearance
        expectReadable(*box);
        save(*box, "memory-alert" + suffix(scheme));
        // Cancel closes the alert and also leaves the cloud selection in place for the second
        // round, which expects to start from it.
        QTest::mouseClick(catalogue.memoryWarningAlert()->cancelButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(selected(), cloud_.id);
    }
}

}  // namespace
}  // namespace sonatrasettings
