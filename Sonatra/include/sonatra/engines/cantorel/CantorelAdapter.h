#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/CantorelPackage.h>
#include <sonatra/engines/packages/LocalEnginePackageError.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace sonatra {

// What every Cantorel engine adapter shares: the catalogue row's id, the hub repository it
// loads (the row's own, else the adapter's default), the model loaded on first use and released
// by unload(), which first waits for the adapter's package calls in flight. Lives on the thread
// that calls it (the main thread); interleaves only where it waits.
template <class Model, class Interface = LocalTranscriptionEngine>
class CantorelAdapter : public Interface {
public:
    std::string modelID() const final { return modelID_; }

    QCoro::Task<void> unload(base::CancellationToken = {}) final {
        while (inFlight_ > 0) {
            auto idle = idle_->future();
            co_await std::move(idle);
        }
        auto model = std::exchange(model_, nullptr);
        if (!model || !releasesOnUnload_) co_return;
        auto releasing = model->release();
        co_await std::move(releasing);
    }

protected:
    using Load = std::function<QCoro::Task<std::shared_ptr<Model>>(CantorelPackage& package, std::string repository)>;

    CantorelAdapter(const keelbase::LocalTranscriptionModelDescriptor& descriptor, const char* defaultRepository,
                    std::shared_ptr<CantorelPackage> package, Load load, bool releasesOnUnload = true)
        : modelID_(descriptor.id),
          huggingFaceRepo_(descriptor.mlxRepositoryID.value_or(defaultRepository)),
          package_(std::move(package)),
          load_(std::move(load)),
          releasesOnUnload_(releasesOnUnload) {}

    // The loaded model; a failed load leaves none, so the next call tries again.
    QCoro::Task<std::shared_ptr<Model>> ensureLoaded() {
        // A copy: QCoro moves from what co_return names.
        if (auto loaded = model_) co_return loaded;
        if (!package_) throw LocalEnginePackageError::runtimeUnavailable("Cantorel");
        auto loading = tracked(load_(*package_, huggingFaceRepo_));
        auto loaded = co_await std::move(loading);
        model_ = loaded;
        co_return loaded;
    }

    // Awaits a package call, counted as in flight until it ends.
    template <class T>
    QCoro::Task<T> tracked(QCoro::Task<T> call) {
        begin();
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(call);
                end();
            } else {
                T value = co_await std::move(call);
                end();
                co_return value;
            }
        } catch (...) {
            end();
            throw;
        }
    }

    const std::string& huggingFaceRepo() const { return huggingFaceRepo_; }

private:
    void begin() {
        if (inFlight_++ == 0) {
            idle_ = std::make_shared<QPromise<void>>();
            idle_->start();
        }
    }
    void end() {
        if (--inFlight_ == 0) idle_->finish();
    }

    const std::string modelID_;
    const std::string huggingFaceRepo_;
    const std::shared_ptr<CantorelPackage> package_;
    const Load load_;
    const bool releasesOnUnload_;
    std::shared_ptr<Model> model_;
    int inFlight_ = 0;
    std::shared_ptr<QPromise<void>> idle_;
};

}  // namespace sonatra
