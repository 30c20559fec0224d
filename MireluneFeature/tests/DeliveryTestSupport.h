#pragma once

#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/DashboardDelivery.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/testing/ScriptedAccessibility.h>

namespace mirelunefeature::testing {

// A dashboard over the harness with its own delivery, overlay and prompt members behind the
// voice seams, on fake panel windows; the system-input port still records.
class DeliveryDashboardTest : public ::testing::Test {
protected:
    WidgetApplicationFirst application;
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = (useDashboardDelivery(harness.environment()), harness.dashboard());

    void SetUp() override {
        harness.settle();
        harness.ports->clear();
    }
    mireluneoverlays::VoiceCaptureOverlayModel& overlay() { return dashboard.overlayModel(); }
    void setTrusted(bool trusted) { harness.accessibility->trusted = trusted; }
};

}  // namespace mirelunefeature::testing
