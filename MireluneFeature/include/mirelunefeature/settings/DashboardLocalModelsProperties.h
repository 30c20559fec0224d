#pragma once

#include <mirelunefeature/dashboard/Observed.h>

#include <keelbase/models/LocalModelMemoryAssessment.h>
#include <keelbase/models/LocalTranscriptionModelState.h>

#include <QCoro/QCoroTask>

#include <map>
#include <optional>
#include <string>

namespace mirelunefeature {

namespace dashboard {
using ModelStates = std::map<std::string, keelbase::LocalTranscriptionModelState>;
}

// The model pages' observable state, kept by DashboardLocalModels and re-exposed by the
// dashboard under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES.
#define MIRELUNE_LOCAL_MODELS_PROPERTIES(X) X(stored, dashboard::ModelStates, localTranscriptionModelStates, {})

// The model pages' steps, declared by DashboardLocalModels and forwarded by the dashboard:
// (result, name, parameters, arguments, qualifier).
#define MIRELUNE_LOCAL_MODELS_MEMBERS(X)                                                                                  \
    /* The states merged from the download manager's report, and the models in memory; one refresh runs at a time */    \
    /* and covers the requests made meanwhile. */                                                                        \
    X(void, refreshLocalTranscriptionModelStates, (), (), )                                                              \
    /* A model's files removed and every model's state read again; a cancel resets the record at once and removes */    \
    /* what the stopped download left. Loading sets isLocalModelInitializing meanwhile; the loaded ids follow the */     \
    /* engine store. */                                                                                                   \
    X(QCoro::Task<void>, deleteLocalTranscriptionModel, (std::string modelID), (std::move(modelID)), )                   \
    /* Downloads and installs the model. The page sees at most one progress report every 200 ms, always the newest, */  \
    /* and the final record once the last report is shown. A cancelled install removes what it left, resets the */      \
    /* record and throws base::CancellationError; a failed one records the masked error as lastError and throws it. */  \
    X(QCoro::Task<void>, installLocalTranscriptionModel, (std::string modelID), (std::move(modelID)), )                  \
    X(void, cancelLocalTranscriptionModelInstall, (const std::string& modelID), (modelID), )                             \
    X(QCoro::Task<void>, loadLocalTranscriptionModelIntoMemory, (std::string modelID), (std::move(modelID)), )           \
    X(QCoro::Task<void>, unloadLocalModels, (), (), )                                                                    \
    /* The model's size on disk (else the catalogue's) against the memory free now, measured off the main thread; */    \
    /* none for an unknown model and for the system recogniser. */                                                       \
    X(QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>>, localTranscriptionModelMemoryAssessment,          \
      (std::string modelID), (std::move(modelID)), )

}  // namespace mirelunefeature
