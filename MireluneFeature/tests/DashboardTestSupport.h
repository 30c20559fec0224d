#pragma once

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>

#include <platform/UserDefaults.h>

#include <gtest/gtest.h>

#include <QObject>

#include <map>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// Counts the dashboard's change signals by property, and every write of the user defaults by
// name, from the moment it is made.
class DashboardSpy {
public:
    explicit DashboardSpy(MireluneDashboardModel& dashboard, platform::UserDefaults& defaults) : defaults_(defaults) {
        connection_ = QObject::connect(&dashboard, &MireluneDashboardModel::changed,
                                       [this](DashboardProperty property) { ++signals[property]; });
        token_ = defaults.addObserver([this](const std::string& name) { ++writes[name]; });
    }
    ~DashboardSpy() {
        QObject::disconnect(connection_);
        defaults_.removeObserver(token_);
    }
    DashboardSpy(const DashboardSpy&) = delete;
    DashboardSpy& operator=(const DashboardSpy&) = delete;

    std::map<DashboardProperty, int> signals;
    std::map<std::string, int> writes;

private:
    platform::UserDefaults& defaults_;
    QMetaObject::Connection connection_;
    platform::UserDefaults::ObserverToken token_ = 0;
};

}  // namespace mirelunefeature::testing
