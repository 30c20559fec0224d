#include "OnboardingFixture.h"

#include "Screenshot.h"

#include <prefalda/DeviceTestColumn.h>
#include <prefalda/EnhanceYourSetupSectionWidget.h>
#include <prefalda/GeneralSettingsPage.h>
#include <prefalda/GeneralSettingsPageWidget.h>
#include <prefalda/OnboardingWidget.h>
#include <prefalda/PairSiriRemoteStepView.h>
#include <prefalda/PairingScanList.h>

#include <platform/testing/ScriptedLoginItem.h>
#include <platform/ui/FormwellStyle.h>

#include <base/Localizer.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using namespace prefalda;
using platform::ui::ColorScheme;
using Strings = std::vector<std::string>;

keelbase::BluetoothRemoteDevice remoteNamed(std::string name) {
    keelbase::BluetoothRemoteDevice device;
    device.id = base::UUID::random();
    device.name = std::move(name);
    return device;
}

class SetupStepsUiTest : public prefalda::testing::OnboardingFixture {};

QAbstractButton* questionButton(QMessageBox& question, const char* key) {
    for (QAbstractButton* button : question.buttons())
        if (button->text().toStdString() == base::Localizer::string("Prefalda", key)) return button;
    return nullptr;
}

TEST_F(SetupStepsUiTest, TheScanListGrowsFromTheSpinnerToACappedList) {
    PairingScanList list(model);
    list.resize(520, 320);
    list.show();
    EXPECT_TRUE(list.spinnerLine()->isVisible());
    EXPECT_FALSE(list.header()->isVisible());
    EXPECT_EQ(list.list(), nullptr);

    const std::string longName = "The remote in the living room beside the window that looks onto the garden and the old oak tree at its end";
    model.script([&](auto& values) { values.bluetoothDevices = {remoteNamed(longName)}; });
    EXPECT_FALSE(list.spinnerLine()->isVisible());
    EXPECT_TRUE(list.header()->isVisible());
    ASSERT_NE(list.list(), nullptr);
    ASSERT_EQ(list.builtRows().size(), 1u);
    auto* name = list.builtRows().at(0)->findChild<QLabel*>("name");
    const QString shown = name->text();
    EXPECT_LT(shown.size(), int(longName.size()));
    EXPECT_TRUE(shown.startsWith("The remote")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("at its end")) << shown.toStdString();

    auto* connect = list.builtRows().at(0)->findChild<QPushButton*>();
    connect->click();
    connect->click();
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_EQ(model.calls(true), (Strings{"connectToBluetoothDevice", "connectToBluetoothDevice"}));

    std::vector<keelbase::BluetoothRemoteDevice> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(remoteNamed("Remote " + std::to_string(i)));
    model.script([&](auto& values) { values.bluetoothDevices = ten; });
    EXPECT_EQ(list.list()->height(), PairingScanList::maximumListHeight);
    EXPECT_LT(list.builtRows().size(), 10u) << "rows out of view are not built";
    EXPECT_EQ(list.builtRows().at(0)->findChild<QLabel*>("name")->toolTip().toStdString(), "Remote 0");
    prefalda::testing::settledScreenshot(list, "scan-list-ten");
    list.list()->verticalScrollBar()->setValue(list.list()->verticalScrollBar()->maximum());
    ASSERT_EQ(list.builtRows().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list.builtRows().at(i)->y(), i * (PairingScanList::rowHeight + PairingScanList::rowSpacing));
}

// Instead of a spinner without end, the list says why the scan cannot look and what to do, and
// goes back to looking once the obstacle is gone; remotes already found stay listed.
TEST_F(SetupStepsUiTest, TheScanListSaysWhatKeepsItFromLookingAndWhatToDo) {
    using enum keelbase::BluetoothScanObstacle;
    struct Case {
        keelbase::BluetoothScanObstacle obstacle;
        const char* title;
        const char* advice;  // a part of the advice: what to do
    };
    const Case cases[] = {
        {noBluetoothService, "Bluetooth is not running", "sudo systemctl enable --now bluetooth"},
        {noAdapter, "No Bluetooth adapter", "rfkill unblock bluetooth"},
        {adapterOff, "Bluetooth is off", "bluetoothctl power on"},
        {notAuthorized, "Bluetooth is not allowed", "Ask the administrator"},
    };
    PairingScanList list(model);
    list.resize(520, 320);
    list.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        model.script([&](auto& values) { values.bluetoothScanObstacle = c.obstacle; });
        EXPECT_FALSE(list.spinnerLine()->isVisible());
        ASSERT_TRUE(list.obstacleNote()->isVisible());
        const auto labels = list.obstacleNote()->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text().toStdString(), c.title);
        EXPECT_NE(labels[1]->text().toStdString().find(c.advice), std::string::npos) << labels[1]->text().toStdString();
        EXPECT_GE(labels[1]->height(), labels[1]->heightForWidth(labels[1]->width())) << "the advice is not cut";
    }
    prefalda::testing::settledScreenshot(list, "scan-list-not-allowed");
    platform::ui::FormwellStyle::applyColorScheme(list, ColorScheme::dark);
    prefalda::testing::settledScreenshot(list, "scan-list-not-allowed-dark");

    model.script([](auto& values) { values.bluetoothDevices = {remoteNamed("Living Room")}; });
    EXPECT_FALSE(list.obstacleNote()->isVisible()) << "found remotes stay listed";
    ASSERT_NE(list.list(), nullptr);
    model.script([](auto& values) {
        values.bluetoothDevices.clear();
        values.bluetoothScanObstacle.reset();
    });
    EXPECT_FALSE(list.obstacleNote()->isVisible());
    EXPECT_TRUE(list.spinnerLine()->isVisible());
}

TEST_F(SetupStepsUiTest, ThePairingStepSwitchesWithTheConnection) {
    auto view = makeView();
    OnboardingWidget assistant(*view);
    assistant.resize(900, 820);
    assistant.show();
    view->continueToNextStep();
    auto* step = assistant.findChild<PairSiriRemoteStepView*>();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->showsConnectedLayout());
    model.script([](auto& values) { values.bluetoothScanObstacle = keelbase::BluetoothScanObstacle::noBluetoothService; });
    prefalda::testing::settledScreenshot(assistant, "pairing-no-bluetooth-service");
    model.script([](auto& values) {
        values.bluetoothScanObstacle.reset();
        values.bluetoothDevices = {remoteNamed("Living Room"), remoteNamed("Kitchen")};
    });
    prefalda::testing::settledScreenshot(assistant, "pairing-searching");

    model.script([](auto& values) { values.packetLoggerRemoteAddress = "F0:12:34:56:78:9A"; });
    EXPECT_FALSE(step->showsConnectedLayout()) << "a logger address alone does not count";
    model.script([](auto& values) {
        values.connectedBluetoothDeviceID = values.bluetoothDevices[1].id;
        values.activePressedButtons = {keelbase::RemoteCommand::select, keelbase::RemoteCommand::volumeUp};
    });
    ASSERT_TRUE(step->showsConnectedLayout());
    EXPECT_EQ(step->testColumn()->width(), DeviceTestColumn::columnWidth);
    EXPECT_EQ(step->testColumn()->values().deviceName, "Kitchen");
    EXPECT_EQ(step->testColumn()->values().activeButtons.size(), 2u);
    ASSERT_EQ(step->installs()->rows().size(), 2u) << "the helper and the audio plug-in; Linux has no logging profile";
    prefalda::testing::settledScreenshot(assistant, "pairing-connected");

    model.script([](auto& values) { values.connectedBluetoothDeviceID.reset(); });
    EXPECT_FALSE(step->showsConnectedLayout());

    view->continueToNextStep();
    prefalda::testing::settledScreenshot(assistant, "finished");
    platform::ui::FormwellStyle::applyColorScheme(assistant, ColorScheme::dark);
    prefalda::testing::settledScreenshot(assistant, "finished-dark");
    view->back();
    view->back();
    prefalda::testing::settledScreenshot(assistant, "welcome-with-remote-card");
}

TEST_F(SetupStepsUiTest, InstallRowsDrawTheirStatesAndRunTheirActions) {
    int helper = 0, driver = 0;
    struct Case {
        const char* name;
        bool installed, installing;
    };
    const Case cases[] = {{"available", false, false}, {"installing", false, true}, {"installed", true, false}, {"reinstalling", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnhanceYourSetupSection section{c.installed, c.installed, c.installing, c.installing, [&] { ++helper; }, [&] { ++driver; }};
        EnhanceYourSetupSectionWidget widget;
        widget.setSection(section);
        widget.resize(560, widget.sizeHint().height());
        widget.show();
        ASSERT_EQ(widget.rows().size(), 2u);
        for (InstallationRowWidget* row : widget.rows()) {
            EXPECT_EQ(row->installButton() != nullptr, !c.installed);
            EXPECT_EQ(row->reinstallLink() != nullptr, c.installed);
            if (row->installButton()) {
                EXPECT_EQ(row->installButton()->isEnabled(), !c.installing);
            }
        }
        QAbstractButton* start = c.installed ? widget.rows()[0]->reinstallLink() : widget.rows()[0]->installButton();
        start->click();
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            platform::ui::FormwellStyle::applyColorScheme(widget, scheme);
            prefalda::testing::settledScreenshot(
                widget, std::string("install-rows-") + c.name + (scheme == ColorScheme::dark ? "-dark" : "-light"));
        }
    }
    EXPECT_EQ(helper, 3) << "the reinstall link is never disabled; the installing button is";
    EXPECT_EQ(driver, 0);
}

TEST_F(SetupStepsUiTest, TheGeneralPageShowsItsGroupsAndAsksItsQuestions) {
    auto loginItem = std::make_shared<platform::testing::ScriptedLoginItem>();
    platform::testing::ScopedLoginItem installed(loginItem);
    model.script([](auto& values) { values.voiceOperationHistoryEntriesTotalCount = 4; });
    GeneralSettingsPage page(model, *defaults);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new GeneralSettingsPageWidget(page);
    layout->addWidget(widget);
    window.resize(680, 900);
    window.show();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        platform::ui::FormwellStyle::applyColorScheme(window, scheme);
        prefalda::testing::settledScreenshot(window, scheme == ColorScheme::dark ? "general-page-dark" : "general-page-light");
    }
    widget->toggle("launchAtLogin")->click();
    EXPECT_EQ(loginItem->currentStatus, platform::LoginItemStatus::enabled);
    EXPECT_TRUE(widget->toggle("launchAtLogin")->isChecked());

    widget->toggle("fullPrivacyMode")->click();
    ASSERT_NE(widget->openQuestion(), nullptr);
    EXPECT_FALSE(widget->toggle("fullPrivacyMode")->isChecked()) << "off until confirmed";
    prefalda::testing::settledScreenshot(*widget->openQuestion(), "general-page-full-privacy-question");
    ASSERT_NE(questionButton(*widget->openQuestion(), "General.FullPrivacyModeConfirmAction"), nullptr);
    questionButton(*widget->openQuestion(), "General.FullPrivacyModeConfirmAction")->click();
    ASSERT_TRUE(settles([&] { return widget->openQuestion() == nullptr; }));
    EXPECT_TRUE(page.isFullPrivacyModeEnabled());
    EXPECT_FALSE(widget->analyticsRow()->isVisibleTo(&window));

    widget->toggle("history")->click();
    ASSERT_NE(widget->openQuestion(), nullptr);
    QAbstractButton* keep = questionButton(*widget->openQuestion(), "General.HistoryPrivacyKeepAction");
    ASSERT_NE(keep, nullptr);
    keep->click();
    ASSERT_TRUE(settles([&] { return widget->openQuestion() == nullptr; }));
    EXPECT_EQ(model.values().voiceOperationHistoryEntriesTotalCount, 4);
    EXPECT_FALSE(widget->toggle("history")->isChecked());
}

}  // namespace
