#pragma once

#include <mirelunefeature/dashboard/Observed.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/CUADriverStatus.h>

namespace mirelunefeature {

// The outside automation tools' observable readiness, kept by DashboardAutomationDependencies and
// re-exposed by the dashboard under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES.
#define MIRELUNE_AUTOMATION_DEPENDENCIES_PROPERTIES(X)                                                                   \
    X(stored, keelbase::AutomationDependencyStatus, computerUseAutomationStatus, {})                                     \
    X(stored, keelbase::AutomationDependencyStatus, browserUseAutomationStatus, {})                                      \
    X(stored, keelbase::CUADriverStatus, cuaDriverStatus, {})

// Their installers and checks, declared by DashboardAutomationDependencies and forwarded by the
// dashboard: (result, name, parameters, arguments, qualifier).
#define MIRELUNE_AUTOMATION_DEPENDENCIES_MEMBERS(X)                                                                      \
    /* Opens a terminal with the method's setup commands; the outcome is a live event log line. */                      \
    X(void, openAutomationInstaller, (keelbase::AIAutomationMethod method), (method), )                                  \
    /* The method's readiness asked again: shown as being checked at once, then the answer, also stored in the */       \
    /* method's settings section. */                                                                                     \
    X(void, recheckAutomationDependencyStatus, (keelbase::AIAutomationMethod method), (method), )                        \
    X(void, recheckAutomationDependencyStatus, (keelbase::AIAutomationMethod method, bool openingBrowser),                \
      (method, openingBrowser), )                                                                                        \
    X(void, openCUADriverInstaller, (), (), )                                                                            \
    X(void, recheckCUADriverStatus, (), (), )

}  // namespace mirelunefeature
