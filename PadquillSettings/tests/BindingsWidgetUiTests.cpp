/*
 * Tests the bindings widgets in one process with synthetic Qt events, from the single action field
 * and row through the application sheet to the whole page. BindingsUiTest owns the store, the
 * window and a binding that counts writes; BindingsPageUiTest adds the page and a fake model whose
 * recorded calls can be checked. Time passes only when a test advances the fixture's scheduler,
 * usually through settle(). The application list sits behind a gate, so a test can look at the
 * sheet while it is loading, and results that cross threads are awaited with eventually().
 */
#include "BindingsFixture.h"

#include <padquillsettings/ActionDropdownFieldWidget.h>
#include <padquillsettings/AddAppProfileDialog.h>
#include <padquillsettings/CommandBindingRowWidget.h>
#include <padquillsettings/PadquillSettingsNavigation.h>
#include <padquillsettings/PadquillSettingsPage.h>
#include <padquillsettings/PadquillSettingsPageWidget.h>
#include <padquillsettings/testing/FakePadquillSettingsModel.h>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>
#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <padquill/SiriRemoteWidget.h>
#include <prefalda/ReviewPermissionsToolbarButton.h>
#include <prefalda/SetupAssistantToolbarButton.h>

#include <platform/testing/Testing.h>
#include <platform/ui/CleanSlider.h>
#include <platform/ui/FileIcon.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/SymbolPixels.h>
#include <platform/ui/testing/TextContrast.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>

namespace {

using keelbase::RemoteCommand;
using keyvarn::ShortcutKey;
using namespace padquillsettings;
using platform::testing::eventually;
using platform::testing::processEvents;
using platform::ui::ColorScheme;
using Strings = std::vector<std::string>;

// Serves both as the application's identifier and as the key of its profile in the store.
constexpr const char* textEditor = "org.gnome.TextEditor";

// An application list that is handed out only once the test releases it, as a slow disk would.
class GatedApplications {
public:
    explicit GatedApplications(std::vector<InstalledApp> apps) : apps_(std::move(apps)) {}
    ~GatedApplications() { release(); }

    // The returned function keeps a pointer to this object, so the object has to outlive its
    // calls. It blocks the thread that calls it until release() and then returns a copy of the
    // list. Called on the main thread with the gate shut, it would stop the event loop and the
    // test with it.
    AddAppProfileView::ApplicationSource source() {
        return [this] {
            std::unique_lock lock(mutex_);
            // Counted before the wait, so a count of 1 means that a reader has arrived, not that
            // it has its list.
            ++started_;
            released_.wait(lock, [this] { return isReleased_; });
            return apps_;
        };
    }
    // The gate opens once and stays open: a source called later finds the flag set and returns
    // without waiting. The flag changes under the mutex, so a reader between its check and its
    // wait cannot miss the notification.
    void release() {
        {
            std::lock_guard lock(mutex_);
            isReleased_ = true;
        }
        released_.notify_all();
    }
    int started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::vector<InstalledApp> apps_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    int started_ = 0;
};

// The order matters to the tests: row 2 of the unfiltered sheet is the Calculator, and the entry
// picked after filtering is compared with index 1.
const std::vector<InstalledApp> installed{{"Text Editor", textEditor, "/nonexistent/org.gnome.TextEditor.desktop"},
                                          {"Files", "org.gnome.Nautilus", "/nonexistent/org.gnome.Nautilus.desktop"},
                                          {"Calculator", "org.gnome.Calculator", "/nonexistent/org.gnome.Calculator.desktop"}};

// "label" for an action, "label >" for a submenu, "—" for a separator.
Strings menuOutline(const QMenu& menu) {
    // Covers one level only; the contents of a submenu need a call of their own.
    Strings lines;
    for (const QAction* action : menu.actions())
        lines.push_back(action->isSeparator() ? "—" : action->menu() ? action->text().toStdString() + " >" : action->text().toStdString());
    return lines;
}
// Puts the model's entries into the same notation as menuOutline(), so that a built menu and its
// model can be compared as two lists of strings.
Strings entryOutline(const std::vector<ActionMenuEntry>& entries) {
    Strings lines;
    for (const auto& entry : entries)
        lines.push_back(entry.kind == ActionMenuEntry::Kind::separator ? "—"
                        : entry.kind == ActionMenuEntry::Kind::submenu ? entry.label + " >"
                                                                       : entry.label);
    return lines;
}
QAction* actionNamed(const QMenu& menu, const QString& text) {
    // Compares the full text and gives null when no entry has it.
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

class BindingsUiTest : public ::testing::Test {
protected:
    BindingsUiTest() { platform::ui::FormwellStyle::applyColorScheme(window, ColorScheme::dark); }

    // Call it once per test, since a widget takes only one layout. The window becomes the owner of
    // the content. The margins take 24 pixels of each dimension, so a window 300 wide leaves 276
    // for the content.
    void show(QWidget* content, QSize size) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(content);
        window.resize(size);
        window.show();
        platform::testing::processEvents();
    }
    // Work scheduled on the manual clock runs only when that clock moves, and what it posts needs
    // the event loop afterwards, hence this order.
    void settle() {
        fixture.scheduler.advance(platform::Duration{0.001});
        platform::testing::processEvents();
    }
    // The field has no parent yet; show() hands it to the window. It always edits the select
    // command, in the given profile.
    ActionDropdownFieldWidget* makeField(const std::string& profile) {
        return new ActionDropdownFieldWidget(std::make_unique<ActionDropdownField>(RemoteCommand::select, profile, action(profile), prompts,
                                                                                   fixture.store, fixture.sources()));
    }
    // Reads and writes go straight to the store, and the setter counts them on the way. Changes
    // that a test makes on the store itself are therefore not in the count. The profile is
    // captured by value, because the binding lives longer than the argument.
    platform::ui::Binding<RemoteAction> action(const std::string& profile) {
        return {[this, profile] { return fixture.store.storedAction(RemoteCommand::select, profile); },
                [this, profile](const RemoteAction& value) {
                    ++writes;
                    fixture.store.setAction(value, RemoteCommand::select, profile);
                }};
    }

    padquillsettings::testing::BindingsFixture fixture;
    std::vector<keelbase::TranscriptionPrompt> prompts{
        padquillsettings::testing::prompt("fix", "Fix Grammar", keelbase::TranscriptionPromptMode::transcription)};
    int writes = 0;
    // Declared after the fixture so that it is destroyed before it, together with the fields and
    // rows that use the store.
    QWidget window;
};

TEST_F(BindingsUiTest, TheFieldsTwoFacesKeepTheirWidthsAndTheMenuFollowsTheModel) {
    auto* field = makeField(textEditor);
    show(field, {300, 80});
    EXPECT_EQ(field->menuButton()->width(), 210);
    EXPECT_TRUE(field->menuButton()->isVisible());
    EXPECT_FALSE(field->shortcutControl()->isVisible());

    field->openMenu();
    ASSERT_NE(field->menu(), nullptr);
    const auto entries = field->model().menu();
    EXPECT_EQ(menuOutline(*field->menu()), entryOutline(entries));
    // The outline above shows only that a submenu exists, so each one is compared with the model's
    // entries separately.
    for (const auto& entry : entries) {
        if (entry.kind != ActionMenuEntry::Kind::submenu) continue;
        const QAction* submenu = actionNamed(*field->menu(), QString::fromStdString(entry.label));
        ASSERT_NE(submenu, nullptr);
        EXPECT_EQ(menuOutline(*submenu->menu()), entryOutline(entry.entries)) << entry.label;
        EXPECT_FALSE(submenu->icon().isNull());
    }
    QMenu* system = actionNamed(*field->menu(), "System Actions")->menu();
    // Triggering the action stands in for the click. The one write shows that the choice went
    // through the binding, and the button's text follows without a call to refresh().
    actionNamed(*system, "Show Desktop")->trigger();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(fixture.store.storedAction(RemoteCommand::select, textEditor),
              RemoteAction::systemAction(SystemActionType::showDesktop));
    EXPECT_EQ(field->menuButton()->label().text, "Show Desktop");

    // The index counts every top-level entry, separators included, so an entry inserted before it
    // changes what is chosen here. The choice goes to the model directly, past the widget, and
    // refresh() then brings the visible face in line with it.
    field->model().choose(field->model().menu()[6].entries.front());
    field->refresh();
    EXPECT_FALSE(field->menuButton()->isVisible());
    EXPECT_TRUE(field->shortcutControl()->isVisible());
    // The shortcut face is 20 pixels narrower than the menu button, yet the field itself stays at
    // 210, so switching faces does not shift its neighbours.
    EXPECT_EQ(field->shortcutControl()->width(), 190);
    EXPECT_EQ(field->width(), 210) << "the row keeps the field's place";
}

TEST_F(BindingsUiTest, ARecordingThroughTheRealRecorderWaitsForConfirmation) {
    auto* field = makeField("global");
    show(field, {300, 80});
    field->openMenu();
    actionNamed(*field->menu(), "Record Custom Shortcut…")->trigger();
    ASSERT_NE(field->captureView(), nullptr);
    // The focus may arrive some event turns after the view is made, and the test must not type
    // before that.
    ASSERT_TRUE(eventually([&] { return field->captureView()->hasFocus() || QApplication::focusWidget() == field->captureView(); }, processEvents));
    // The recorder turns K with Control and Shift into key code 40 and the two flags. The result
    // is held as pending, and the write count stays at 0.
    QTest::keyClick(field->captureView(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(field->model().isPendingConfirmation());
    EXPECT_EQ(field->model().pendingCapturedShortcut(),
              ShortcutKey(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift, {}));
    EXPECT_EQ(writes, 0);
    platform::ui::testing::saveScreenshot(window, "field-pending");

    // Sent to the window and not to the capture view, so cancelling has to work from there as
    // well.
    QTest::keyClick(&window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(field->model().isRecording()) << "Escape cancels the waiting shortcut";
    EXPECT_EQ(writes, 0);

    // Starts a second recording from the shortcut control, without the menu. The first one was
    // cancelled and wrote nothing, so the count of 1 below belongs to this confirmation alone.
    field->shortcutControl()->field().onFocus();
    ASSERT_TRUE(eventually([&] { return field->captureView() && QApplication::focusWidget() == field->captureView(); }, processEvents));
    QTest::keyClick(field->captureView(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_NE(field->shortcutControl()->confirmButton(), nullptr);
    QTest::mouseClick(field->shortcutControl()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(fixture.store.action(RemoteCommand::select, std::string("global")),
              RemoteAction::shortcut(ShortcutKey(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift, {})));
    // The view may outlast the confirmation by some event turns, so its removal is awaited.
    EXPECT_TRUE(eventually([&] { return field->captureView() == nullptr; }, processEvents));
}

TEST_F(BindingsUiTest, TheRowWritesItsProfileHoversAndElides) {
    fixture.store.addProfile(textEditor);
    std::vector<bool> hovers;
    // The false is the hover state the row starts with; the lambda receives later changes.
    CommandBindingRow model{RemoteCommand::microphoneHold, textEditor, "mic.fill", &fixture.store, false,
                            [&](bool hovered) { hovers.push_back(hovered); }, {}};
    auto* row = new CommandBindingRowWidget(model, fixture.sources());
    show(row, {320, 60});
    EXPECT_EQ(row->checkBox()->toolTip().toStdString(), CommandBindingRow::nativeBehaviourTooltip);
    EXPECT_TRUE(row->checkBox()->isChecked());
    EXPECT_EQ(row->labelOpacity(), 1.0);

    // Switches the native action off for this profile only; the global one is read next to prove
    // that it stayed on.
    row->checkBox()->click();
    EXPECT_FALSE(fixture.store.isOriginalActionEnabled(RemoteCommand::microphoneHold, std::string(textEditor)));
    EXPECT_TRUE(fixture.store.isOriginalActionEnabled(RemoteCommand::microphoneHold, std::string("global")));
    // The row value is the same as before, but it carries a pointer to the store. Setting it again
    // reads the switched-off state, and the label goes from 1.0 to 0.5.
    row->setRow(model);
    EXPECT_EQ(row->labelOpacity(), 0.5);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Both events are sent straight to the row, so no real pointer is needed. The comparison with
    // the whole list also catches a callback that comes twice.
    QApplication::sendEvent(row, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_EQ(hovers, (std::vector<bool>{true, false}));

    // Of the 320 pixels, the margins take 24 and the field keeps its 210, which leaves 86 at most
    // for everything else in the row. The title gives way and ends in an ellipsis, U+2026.
    EXPECT_EQ(row->field()->width(), 210);
    EXPECT_NE(row->title()->text().toStdString(), keelbase::title(RemoteCommand::microphoneHold)) << "the narrow row cuts the title";
    EXPECT_TRUE(row->title()->text().endsWith(QChar(0x2026)));
    EXPECT_FALSE(row->title()->wordWrap()) << "on one line";
}

TEST_F(BindingsUiTest, AnApplicationRowShowsTheInheritedGlobalShortcutOnItsMenu) {
    fixture.store.addProfile(textEditor);
    const ShortcutKey space(49, 0, {});
    // Only the global profile gets an action for this command. The application's row must show it
    // as inherited, on the menu button and not on the shortcut face, which would present it as the
    // profile's own.
    fixture.store.setAction(RemoteAction::shortcut(space), RemoteCommand::home, "global");
    CommandBindingRow model{RemoteCommand::home, textEditor, "tv", &fixture.store, false, {}, {}};
    auto* row = new CommandBindingRowWidget(model, fixture.sources());
    show(row, {520, 60});
    EXPECT_TRUE(row->field()->menuButton()->isVisible());
    EXPECT_EQ(row->field()->menuButton()->label().prefix, "Inherited:");
    EXPECT_EQ(row->field()->menuButton()->label().keycaps, ActionDropdownField::keycaps(space));
}

TEST_F(BindingsUiTest, TheSheetLoadsOffTheMainThreadAndFilters) {
    GatedApplications applications(installed);
    std::vector<InstalledApp> added;
    int cancels = 0;
    auto* sheet = new AddAppProfileDialog([&](const InstalledApp& app) { added.push_back(app); }, [&] { ++cancels; },
                                          applications.source(), &window);
    window.resize(600, 500);
    window.show();
    sheet->show();
    // The source is now blocked at the gate while this thread still handles events, which it could
    // not do if the list were read here.
    ASSERT_TRUE(eventually([&] { return applications.started() == 1; }, processEvents));
    EXPECT_TRUE(sheet->view().isLoading);
    EXPECT_TRUE(sheet->loadingIndicator()->isVisible());
    EXPECT_EQ(sheet->width(), 450);
    EXPECT_EQ(sheet->list()->parentWidget()->height(), 250);
    platform::ui::testing::saveScreenshot(*sheet, "sheet-loading");

    applications.release();
    ASSERT_TRUE(eventually([&] { return !sheet->view().isLoading; }, processEvents));
    ASSERT_EQ(sheet->list()->count(), 3);
    EXPECT_EQ(sheet->list()->item(2)->data(Qt::UserRole).toString().toStdString(), "org.gnome.Calculator") << "in loaded order";

    // Only org.gnome.Nautilus has "gnome.n" in it; the other two go on with T and C. The capitals
    // show that case is ignored.
    QTest::keyClicks(sheet->searchField(), "GNOME.N");
    EXPECT_EQ(sheet->list()->count(), 1);
    platform::ui::testing::saveScreenshot(*sheet, "sheet-filtered");
    // The button's index counts the rows left by the filter, so 0 is the Files entry, which stands
    // at index 1 in the full list.
    QTest::mouseClick(sheet->addButton(0), Qt::LeftButton);
    EXPECT_EQ(added, std::vector{installed[1]});
    sheet->searchField()->clear();
    EXPECT_EQ(sheet->list()->count(), 3);
    // Escape and the cancel button end in the same callback, which makes two calls. The sheet only
    // reports them and stays open, since nothing here closes it.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(sheet->isVisible()) << "the page decides when the sheet closes";
    EXPECT_EQ(added.size(), 1u);
}

TEST_F(BindingsUiTest, AResultThatArrivesAfterTheSheetClosedIsDropped) {
    GatedApplications applications(installed);
    int adds = 0;
    auto* sheet = new AddAppProfileDialog([&](const InstalledApp&) { ++adds; }, [] {}, applications.source(), &window);
    sheet->show();
    ASSERT_TRUE(eventually([&] { return applications.started() == 1; }, processEvents));
    // The sheet has to go while the reader is still blocked; with the gate opened first, the
    // result could arrive before the deletion and the test would miss its case.
    delete sheet;
    applications.release();
    // The list is read on the global pool and handed to the main thread's events.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(platform::testing::hangGuardMilliseconds));
    // A finished pool only means that the result has been posted. This turn would deliver it, and
    // it must not reach the deleted sheet.
    platform::testing::processEvents();
    EXPECT_EQ(adds, 0);
}

// Entries in a temporary XDG data folder with a hicolor theme of one icon.
class DesktopIconsUiTest : public ::testing::Test {
protected:
    DesktopIconsUiTest() {
        // Pixmaps and icon themes need a running application object, so this comes before any
        // QIcon call.
        platform::ui::testing::ensureWidgetApplication();
        const auto icons = folder.path() / "icons" / "hicolor";
        std::filesystem::create_directories(icons / "48x48" / "apps");
        // The temporary stream is closed at the end of the statement, so the index is complete on
        // disk before the theme is looked up.
        std::ofstream(icons / "index.theme") << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n";
        solid(Qt::blue).save(QString::fromStdString((icons / "48x48" / "apps" / "mirelune-test-app.png").string()));
        // Lies outside the theme, so red can only come from the absolute path, while blue can only
        // come from a lookup by name.
        solid(Qt::red).save(QString::fromStdString((folder.path() / "red.png").string()));
        // Search paths and theme name are settings of the whole process. They are saved before the
        // change and put back by the destructor, or later tests would look for icons in a folder
        // that is gone.
        savedPaths_ = QIcon::themeSearchPaths();
        savedTheme_ = QIcon::themeName();
        // Replaces the search paths instead of adding to them, so that themes installed on the
        // machine have no part in the result.
        QIcon::setThemeSearchPaths({QString::fromStdString((folder.path() / "icons").string())});
        QIcon::setThemeName("hicolor");
    }
    ~DesktopIconsUiTest() override {
        QIcon::setThemeSearchPaths(savedPaths_);
        QIcon::setThemeName(savedTheme_);
    }
    static QImage solid(Qt::GlobalColor color) {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }
    // Writes a small desktop entry and returns its path. An empty icon leaves out the Icon line
    // altogether, which is a different case from a name that cannot be found.
    std::string entry(const std::string& name, const std::string& icon) {
        const auto path = folder.path() / (name + ".desktop");
        std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=true\n" << (icon.empty() ? "" : "Icon=" + icon + "\n");
        return path.string();
    }
    // The test images have a single colour, so after scaling from 48 to 20 pixels one pixel in the
    // middle identifies the source.
    static QColor centre(const QIcon& icon) { return icon.pixmap(20, 20).toImage().pixelColor(10, 10); }

    platform::testing::TemporaryDirectory folder;
    QStringList savedPaths_;
    QString savedTheme_;
};

TEST_F(DesktopIconsUiTest, AnEntrysIconByThemeNameOrFileElseAGenericOne) {
    EXPECT_EQ(centre(platform::ui::fileIcon(entry("Themed", "mirelune-test-app"))), QColor(Qt::blue));
    EXPECT_EQ(centre(platform::ui::fileIcon(entry("Absolute", (folder.path() / "red.png").string()))), QColor(Qt::red));
    // Four ways to end without an icon: a relative path, a name the theme does not have, no Icon
    // line, and no desktop file at all. Each must still give an icon, in neither test colour.
    for (const auto& path : {entry("Relative", "icons/red.png"), entry("Missing", "no-such-icon"), entry("None", ""),
                             (folder.path() / "absent.desktop").string()}) {
        SCOPED_TRACE(path);
        const QIcon fallback = platform::ui::fileIcon(path);
        EXPECT_FALSE(fallback.isNull());
        EXPECT_NE(centre(fallback), QColor(Qt::red));
        EXPECT_NE(centre(fallback), QColor(Qt::blue));
    }

    GatedApplications applications({{"Themed", "themed", entry("Themed", "mirelune-test-app")}});
    // Opened in advance, so the sheet's reader does not have to wait.
    applications.release();
    AddAppProfileDialog sheet([](const InstalledApp&) {}, [] {}, applications.source());
    sheet.show();
    ASSERT_TRUE(eventually([&] { return sheet.list()->count() == 1; }, processEvents));
    auto* icon = sheet.list()->itemWidget(sheet.list()->item(0))->findChild<QLabel*>("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), QSize(20, 20));
    // The middle is worked out from the pixmap's own size, which can exceed 20 pixels on a scaled
    // display.
    EXPECT_EQ(icon->pixmap().toImage().pixelColor(icon->pixmap().width() / 2, icon->pixmap().height() / 2), QColor(Qt::blue));
}

// Walks the entries and their submenus to any depth; an entry without children ends the recursion.
// The set drops names that occur more than once.
void collectSymbols(const std::vector<ActionMenuEntry>& entries, std::set<std::string>& symbols) {
    for (const auto& entry : entries) {
        symbols.insert(entry.symbols.begin(), entry.symbols.end());
        collectSymbols(entry.entries, symbols);
    }
}

TEST_F(BindingsUiTest, EverySymbolThePageNamesHasADrawing) {
    // Starts with fixed names and then adds those the code can produce: from the field's menu, the
    // system actions, the commands and the battery levels. A symbol added to one of these sources
    // is tested without a change here.
    std::set<std::string> symbols{PadquillSettingsNavigation::icon, "chevron.up.chevron.down", "trash", "arrow.counterclockwise",
                                  "circle.slash", "mic", "globe", "keyboard"};
    collectSymbols(ActionDropdownField(RemoteCommand::select, textEditor, platform::ui::Binding<RemoteAction>::constant(RemoteAction::none()),
                                       prompts, fixture.store, fixture.sources())
                       .menu(),
                   symbols);
    for (const auto type : allSystemActionTypes()) symbols.insert(systemImageName(type));
    for (const auto command : base::allCases<RemoteCommand>()) symbols.insert(PadquillSettingsPage::iconForCommand(command));
    // Asks for every level from 0 to 100, so that no threshold can be missed; the set keeps each
    // distinct name once.
    for (int level = 0; level <= 100; ++level) symbols.insert(PadquillSettingsPage::batterySymbol(level));
    // The name is the failure message, as the loop would not otherwise tell which symbol lacks its
    // drawing.
    for (const auto& name : symbols) EXPECT_GT(platform::ui::testing::paintedSymbolPixels(name), 20) << name;
}

class BindingsPageUiTest : public BindingsUiTest {
protected:
    // The page object has to exist first, since the widget keeps working on it. The application
    // gate is still shut, so a sheet stays in its loading state until the test releases it.
    PadquillSettingsPageWidget* makePage() {
        page = std::make_unique<PadquillSettingsPage>(model, fixture.store);
        auto* widget = new PadquillSettingsPageWidget(*page, applications.source(), fixture.sources());
        show(widget, {900, 760});
        // Takes back the margins set by show(), so that the page fills the whole window.
        window.layout()->setContentsMargins(0, 0, 0, 0);
        return widget;
    }
    // The remote's buttons and the page's own reads are all it may ask of the model.
    void expectNoBluetoothCalls() {
        // Goes through the calls the fake has recorded and names any that is not allowed. Call it
        // at the end of a test, after the steps it is meant to cover.
        for (const auto& call : model.calls())
            EXPECT_TRUE(call == "connectedDevice" || call == "activePressedButtons" || call == "activeTouches" ||
                        call == "transcriptionPrompts" || call == "isBluetoothProfileInstalled" || call == "isAudioDriverInstalled")
                << call;
    }

    padquillsettings::testing::FakePadquillSettingsModel model;
    GatedApplications applications{installed};
    std::unique_ptr<PadquillSettingsPage> page;
};

TEST_F(BindingsPageUiTest, FirstDisplayInBothAppearancesAndAnApplicationProfile) {
    fixture.run(textEditor, "Text Editor");
    // Device and speed are set before the page is made, because the test is about the first
    // display and not about a later update.
    model.script([](auto& values) { values.connectedDevice = keelbase::RemoteDeviceInfo{"Living Room Remote", 72}; });
    // 2.995 is 299.5 percent, and the label must show 299%, not 300%.
    fixture.store.setCursorSpeed(2.995, "global");
    auto* widget = makePage();
    EXPECT_EQ(widget->percentage()->text(), "299%");
    EXPECT_EQ(widget->slider()->width(), 160);
    EXPECT_FALSE(widget->deleteButton()->isVisible());
    EXPECT_EQ(widget->statusName()->text(), "Living Room Remote");
    EXPECT_EQ(widget->batteryLevel()->text(), "72%");
    EXPECT_FALSE(widget->disconnectedView()->isVisible());
    EXPECT_EQ(widget->remotePicture()->size(), QSize(150, 430));
    EXPECT_EQ(widget->pictureSlot()->size(), QSize(150, 400));
    // The picture is 30 pixels taller than its slot and must stick out evenly, 15 above and 15
    // below. QRectF keeps half pixels that the centre of a QRect would lose.
    EXPECT_EQ(QRectF(widget->remotePicture()->geometry()).center(), QRectF(widget->pictureSlot()->geometry()).center());
    EXPECT_EQ(widget->profilePicker()->width(), 180);
    // Dark comes last on purpose: the window keeps that scheme for the screenshot of the
    // application profile below.
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        settle();
        const std::string name = scheme == ColorScheme::dark ? "page-global-dark" : "page-global-light";
        platform::ui::testing::saveScreenshot(window, name);
        // Measures the texts of the window in both schemes, so a colour that is readable in only
        // one of them fails, with the scheme and the text in the message.
        for (const auto& text : platform::ui::testing::measureTexts(window))
            EXPECT_GE(text.contrast, 4.5) << name << ": " << text.text;
    }

    fixture.store.addProfile(textEditor);
    // Selecting on the page object must reach the widgets: the delete button appears, the picker
    // changes its text and the rows move to the new profile.
    page->select(textEditor);
    platform::testing::processEvents();
    EXPECT_TRUE(widget->deleteButton()->isVisible());
    EXPECT_EQ(widget->profilePicker()->text(), "Text Editor");
    EXPECT_EQ(widget->row(RemoteCommand::up)->row().appBundleID, textEditor);
    settle();
    platform::ui::testing::saveScreenshot(window, "page-application-dark");
    expectNoBluetoothCalls();
}

TEST_F(BindingsPageUiTest, ThePickerTheSheetAndTheDeleteButton) {
    auto* widget = makePage();
    widget->openPicker();
    ASSERT_NE(widget->pickerMenu(), nullptr);
    EXPECT_EQ(menuOutline(*widget->pickerMenu()), (Strings{"Global (All Applications)", "—", "Add Application…"}));
    // The last line of the picker is a command and not a profile. It opens the sheet, while
    // selection and picker text stay on the global profile.
    actionNamed(*widget->pickerMenu(), "Add Application…")->trigger();
    ASSERT_NE(widget->sheet(), nullptr);
    // Being modal to its parent, the sheet blocks this window and no other.
    EXPECT_EQ(widget->sheet()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(widget->sheet()->parentWidget(), &window);
    EXPECT_EQ(page->selectedProfile(), "global");
    EXPECT_EQ(widget->profilePicker()->text(), "Global (All Applications)");

    applications.release();
    ASSERT_TRUE(eventually([&] { return widget->sheet()->list()->count() == 3; }, processEvents));
    // Here the page answers the callback by closing the sheet, and cancelling leaves the selection
    // as it was.
    QTest::mouseClick(widget->sheet()->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return widget->sheet() == nullptr; }, processEvents));
    EXPECT_EQ(page->selectedProfile(), "global");

    widget->openPicker();
    actionNamed(*widget->pickerMenu(), "Add Application…")->trigger();
    // The gate has been open since the first sheet, so this one fills without another release.
    ASSERT_TRUE(eventually([&] { return widget->sheet()->list()->count() == 3; }, processEvents));
    QTest::mouseClick(widget->sheet()->addButton(0), Qt::LeftButton);
    // Checked without waiting: after an addition the page lets go of the sheet within the click
    // itself. The new profile is stored and selected at once.
    EXPECT_EQ(widget->sheet(), nullptr);
    EXPECT_EQ(page->selectedProfile(), textEditor);
    EXPECT_EQ(fixture.store.customProfileAppBundleIDs(), Strings{textEditor});
    widget->openPicker();
    // The picker had three lines before the addition and now has five.
    EXPECT_EQ(menuOutline(*widget->pickerMenu()).size(), 5u);
    EXPECT_TRUE(actionNamed(*widget->pickerMenu(), "Global (All Applications)") != nullptr);
    widget->pickerMenu()->close();

    // Deleting the selected profile must also move the selection, or the page would go on showing
    // a profile the store no longer has. The global profile offers no delete button.
    widget->deleteButton()->click();
    EXPECT_EQ(page->selectedProfile(), "global");
    EXPECT_TRUE(fixture.store.customProfileAppBundleIDs().empty());
    EXPECT_FALSE(widget->deleteButton()->isVisible());
    expectNoBluetoothCalls();
}

TEST_F(BindingsPageUiTest, TheSliderAndResetWriteTheSelectedProfileOnly) {
    fixture.store.addProfile(textEditor);
    auto* widget = makePage();
    page->select(textEditor);
    // The slider works in factors, so 2.0 is shown as 200%.
    widget->slider()->setValue(2.0);
    EXPECT_EQ(fixture.store.cursorSpeed(textEditor), 2.0);
    EXPECT_EQ(widget->percentage()->text(), "200%");
    widget->resetButton()->click();
    EXPECT_EQ(fixture.store.cursorSpeed(textEditor), 1.0);
    // The global speed was never set in this test, so a slider value of 2.0 left behind there
    // would show.
    EXPECT_EQ(fixture.store.cursorSpeed("global"), 1.0);
    EXPECT_EQ(widget->percentage()->text(), "100%");
    EXPECT_EQ(widget->resetButton()->toolTip(), "Reset the cursor speed to 100%");
}

TEST_F(BindingsPageUiTest, HoveringTheMuteRowLightsMuteWhileDisconnected) {
    auto* widget = makePage();
    EXPECT_TRUE(widget->disconnectedView()->isVisible());
    EXPECT_FALSE(widget->statusName()->isVisible());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The model reports no device. The hover alone has to reach both the row's own state and the
    // picture, and leaving the row has to clear the light again.
    QApplication::sendEvent(widget->row(RemoteCommand::mute), &enter);
    EXPECT_TRUE(widget->remotePicture()->view().activeButtons.contains(RemoteCommand::mute));
    EXPECT_FALSE(widget->remotePicture()->view().isConnected);
    EXPECT_TRUE(widget->row(RemoteCommand::mute)->row().isHovered);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget->row(RemoteCommand::mute), &leave);
    EXPECT_TRUE(widget->remotePicture()->view().activeButtons.empty());
}

TEST_F(BindingsPageUiTest, TheSystemActionsMenuAndARowWaitingForConfirmation) {
    auto* widget = makePage();
    auto* field = widget->row(RemoteCommand::playPause)->field();
    QTest::mouseClick(field->menuButton(), Qt::LeftButton);
    QMenu* menu = field->menu();
    ASSERT_NE(menu, nullptr);
    QAction* system = actionNamed(*menu, "System Actions");
    menu->setActiveAction(system);
    // The submenu is opened by hand at the right edge of its entry, since no pointer rests on it.
    system->menu()->popup(menu->mapToGlobal(menu->actionGeometry(system).topRight()));
    settle();
    // The menus are windows of their own; the picture lays them over the page where they are.
    QPixmap shot = window.grab();
    {
        // The painter lives in a block of its own so that it has finished with the pixmap before
        // the label takes it.
        QPainter painter(&shot);
        // The position of a menu window is in screen coordinates and is mapped into the page. The
        // submenu comes second, so it covers the menu where the two overlap.
        for (QMenu* open : {menu, system->menu()}) painter.drawPixmap(window.mapFromGlobal(open->pos()), open->grab());
    }
    QLabel picture;
    picture.setPixmap(shot);
    picture.resize(shot.size());
    platform::ui::testing::saveScreenshot(picture, "page-system-actions-menu");
    system->menu()->close();
    menu->close();

    field->model().startRecording();
    ASSERT_NE(field->model().recorder(), nullptr);
    // Hands the key to the recorder's engine directly, without a key event or focus. It takes the
    // modifiers twice, once plain and once with their side of the keyboard.
    field->model().recorder()->engine().captureKeyDown(40, keyvarn::ModifierFlags::control | keyvarn::ModifierFlags::shift,
                                                       keyvarn::SidedModifierFlags::leftControl | keyvarn::SidedModifierFlags::leftShift);
    // The keycaps pop in on the frame clock, which the manual clock drives.
    for (int frame = 0; frame < 90; ++frame) {
        fixture.scheduler.advance(platform::Duration{1.0 / 60});
        platform::testing::processEvents();
    }
    ASSERT_TRUE(field->model().isPendingConfirmation());
    EXPECT_TRUE(field->shortcutControl()->isVisible());
    EXPECT_NE(field->shortcutControl()->confirmButton(), nullptr);
    // The store still has no action for the command, although the row already shows the captured
    // keys.
    EXPECT_EQ(fixture.store.action(RemoteCommand::playPause, std::string("global")), RemoteAction::none()) << "nothing is written yet";
    platform::ui::testing::saveScreenshot(window, "page-row-pending");
}

TEST_F(BindingsPageUiTest, TheToolbarItemsInTheirOrder) {
    auto* widget = makePage();
    const auto items = widget->toolbarItems();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(qobject_cast<prefalda::ReviewPermissionsToolbarButton*>(items[0]), nullptr);
    EXPECT_NE(qobject_cast<prefalda::SetupAssistantToolbarButton*>(items[1]), nullptr);
    // Building the toolbar items must not make the model do more than its plain reads either.
    expectNoBluetoothCalls();
}

}  // namespace
