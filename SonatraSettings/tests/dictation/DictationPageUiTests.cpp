/*
 * Drives the dictation widgets with Qt mouse clicks and drag events, then checks both what they
 * show and what reaches the fake model. An event goes through the widget to its page, which acts
 * on the model, and the model's change brings the widget up to date. The widget is created and
 * shown on the first widget() call, so devices, settings and microphone access meant to hold at
 * the start are set before it.
 */
#include <sonatrasettings/SonatraSettingsContainer.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/dictation/DictationSettingsPageWidget.h>
#include <sonatrasettings/dictation/WaveformWidget.h>

#include "dictation/DictationFixtures.h"
#include "dictation/TranscriptionInputRow.h"

#include <platform/testing/Testing.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using testing::systemMicrophone;
using testing::virtualMicrophone;

class DictationPageUiTest : public ::testing::Test, protected testing::DictationFixture {
protected:
    // The widget owns the page it is given, so it gets one of its own and not the fixture's
    // page(). Both share the model, the microphone and dragOver_, which lets a test read the drag
    // state directly.
    DictationSettingsPageWidget& widget() {
        if (!widget_) {
            widget_ = std::make_unique<DictationSettingsPageWidget>(std::make_unique<DictationSettingsPage>(
                model(), platform::ui::Binding<std::optional<std::string>>::over(dragOver_), microphone_));
            widget_->resize(640, 760);
            widget_->show();
        }
        return *widget_;
    }
    std::vector<std::string> shownRows() {
        std::vector<std::string> uids;
        for (auto* row : widget().visibleRows()) uids.push_back(row->content().uid);
        return uids;
    }
    // A drag of `text` over the row, then dropped on it, as Qt delivers them.
    bool dragAndDrop(TranscriptionInputRow& row, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at = row.rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &move);
        // The move is accepted and the row becomes the target even for the text "unknown" used
        // below; the text is judged at the drop, whose acceptance is the return value.
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(dragOver_, row.content().uid);
        EXPECT_TRUE(row.content().isDropTarget) << "the row shows itself as the target";
        QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &drop);
        return drop.isAccepted();
    }

    std::unique_ptr<DictationSettingsPageWidget> widget_;
};

TEST_F(DictationPageUiTest, ADropOnARowStoresTheNewPriority) {
    setDevices({virtualMicrophone(), systemMicrophone("A"), systemMicrophone("B"), systemMicrophone("C")});
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"", "A", "B", "C"}));
    // A stands above C, so it lands below it: A, B, C becomes B, C, A. No priority was stored
    // before, so the drop writes the whole shown order and not just the two rows involved.
    EXPECT_TRUE(dragAndDrop(*widget().rowOf("C"), "A"));
    EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(dragOver_, std::nullopt);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"", "B", "C", "A"}));

    // A refused drop still has to clear the drag state, or the row would go on showing itself as
    // the target.
    EXPECT_FALSE(dragAndDrop(*widget().rowOf("B"), "unknown"));
    EXPECT_EQ(dragOver_, std::nullopt);
    EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(DictationPageUiTest, RowsSelectTheAutomaticChoiceOrOneMicrophone) {
    setDevices({systemMicrophone("A"), systemMicrophone("B", true)});
    QTest::mouseClick(widget().rowOf("B"), Qt::LeftButton);
    EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, "B");
    // The priority stays empty, yet B now stands before A, because an empty priority puts the
    // selected microphone first. The click on the automatic row below stores that shown order,
    // which is where B, A comes from.
    EXPECT_TRUE(model().sonatraSettings().transcriptionInputDevicePriority.empty());
    EXPECT_TRUE(widget().rowOf("B")->content().isSelected);

    QTest::mouseClick(widget().visibleRows().front(), Qt::LeftButton);
    EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, std::nullopt);
    EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(widget().visibleRows().front()->content().title, "Automatic (Mic B)");

    setDevices({virtualMicrophone()});
    EXPECT_TRUE(widget().visibleRows().empty()) << "no microphone: only the text, no automatic row";
}

TEST_F(DictationPageUiTest, ShowingSanitizesAndFollowsTheRoutesTheRefreshDelivers) {
    setDevices({virtualMicrophone(), systemMicrophone("A")});
    store({virtualMicrophone().uid, "A"}, "A");
    model().setListedAudioRoutes({virtualMicrophone(), systemMicrophone("A"), systemMicrophone("D")});
    // The left side of the comma runs first and connects the write counter. Devices, settings and
    // routes were set earlier and so stay out of the difference.
    const auto writesBefore = (page(), settingsWrites());
    widget();
    EXPECT_EQ(model().sonatraSettings().transcriptionInputDevicePriority, (std::vector<std::string>{"A"}));
    EXPECT_EQ(model().sonatraSettings().selectedTranscriptionInputDeviceID, "A");
    EXPECT_EQ(model().callsNamed("refreshAudioRoutes").size(), 1u);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"", "A"})) << "the listing arrives after the call returned";
    platform::testing::processEvents();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"", "A", "D"}));
    EXPECT_EQ(settingsWrites() - writesBefore, 2u) << "the one sanitizing write and the route listing, nothing else";
}

TEST_F(DictationPageUiTest, TheAccessCardSlidesAwayOnceAccessIsGranted) {
    // Replaces the authorized state the fixture starts with, and comes before widget() so that the
    // card is there from the first showing.
    microphone_->setAuthorization(platform::MicrophoneAuthorization::denied);
    widget();
    EXPECT_TRUE(widget().permissionCard()->isVisible());
    QTest::mouseClick(widget().grantButton(), Qt::LeftButton);
    EXPECT_TRUE(platform::testing::eventually([&] { return microphone_->accessRequestCount() > 0; })) << "the request is made off the main thread";
    EXPECT_EQ(microphone_->accessRequestCount(), 1);
    // Half a second lets the page's access check see the grant and start the slide; the card
    // counts as visible until the slide has ended, within the further 1.5 seconds.
    scheduler_.advance(platform::Duration(0.5));
    EXPECT_TRUE(widget().permissionCard()->isVisible()) << "still sliding";
    scheduler_.advance(platform::Duration(1.5));
    EXPECT_FALSE(widget().permissionCard()->isVisible());
}

TEST_F(DictationPageUiTest, TheTestButtonsFollowTheRecording) {
    widget();
    EXPECT_FALSE(widget().playButton()->isEnabled());
    EXPECT_EQ(widget().recordButton()->toolTip(), "Start Recording");
    QTest::mouseClick(widget().recordButton(), Qt::LeftButton);
    EXPECT_EQ(widget().recordButton()->toolTip(), "Stop Recording");
    // The amplitudes and, further down, hasTestRecording are put into the model by hand; the
    // waveform and the play button must pick them up without another click.
    model().update([](auto& live) { live.testRecordingAmplitudes = {0.1f, 0.3f}; });
    EXPECT_TRUE(widget().waveform()->view().isRecording);
    EXPECT_EQ(widget().waveform()->view().amplitudes.size(), 2u);
    QTest::mouseClick(widget().recordButton(), Qt::LeftButton);
    model().update([](auto& live) { live.hasTestRecording = true; });
    EXPECT_TRUE(widget().playButton()->isEnabled());
    QTest::mouseClick(widget().playButton(), Qt::LeftButton);
    EXPECT_EQ(widget().playButton()->toolTip(), "Stop Playback");
    EXPECT_EQ(model().callsNamed("playTestRecording").size(), 1u);
}

TEST_F(DictationPageUiTest, TheContainerShowsThePageOverItsDragState) {
    SonatraSettingsContainer container(model(), SonatraSettingsNavigation::Section::dictation);
    EXPECT_TRUE(qobject_cast<DictationSettingsPageWidget*>(container.page()));
    container.state()->setDragOverDeviceID("A");
    // Leaves the section and comes back without setting the id again, so the page shown afterwards
    // can have it only from the container's state.
    container.setSection(SonatraSettingsNavigation::Section::overlay);
    container.setSection(SonatraSettingsNavigation::Section::dictation);
    EXPECT_EQ(static_cast<DictationSettingsPageWidget*>(container.page())->page().dragOverDeviceID(), "A") << "the state outlives the page";
}

}  // namespace
}  // namespace sonatrasettings
