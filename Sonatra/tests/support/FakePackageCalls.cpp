#include <sonatra/testing/FakePackageCalls.h>

#include <QCoreApplication>
#include <QThread>

#include <fstream>
#include <iterator>

namespace sonatra::testing {

void FakePackageCalls::record(std::string name, base::Json arguments, bool blocking) {
    auto* application = QCoreApplication::instance();
    bool onMainThread = application && QThread::currentThread() == application->thread();
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(arguments), blocking, onMainThread});
}

std::vector<FakePackageCall> FakePackageCalls::all() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakePackageCall> FakePackageCalls::named(const std::string& name) const {
    std::vector<FakePackageCall> found;
    for (auto& call : all())
        if (call.name == name) found.push_back(call);
    return found;
}

base::Json readPackageDocument(const std::filesystem::path& folder, const std::string& name) {
    std::ifstream file(folder / name, std::ios::binary);
    if (!file) throw FakePackageError("No " + name + " in " + folder.string());
    return base::parseJson(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

}  // namespace sonatra::testing
