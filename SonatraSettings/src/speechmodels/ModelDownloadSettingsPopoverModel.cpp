#include <sonatrasettings/speechmodels/ModelDownloadSettingsPopoverModel.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <QMetaObject>

namespace sonatrasettings {

namespace {

const std::string& sourceKey() {
    static const std::string key(mirelunestorage::SonatraSettingsPersistence::Key::modelDownloadSource);
    return key;
}

}  // namespace

ModelDownloadSettingsPopoverModel::ModelDownloadSettingsPopoverModel(platform::UserDefaults& defaults) : defaults_(defaults) {
    // A writer on another thread is answered on the notifier's.
    observer_ = defaults_.addObserver([notifier = &changes_](const std::string& name) {
        if (name == sourceKey()) QMetaObject::invokeMethod(notifier, [notifier] { notifier->notify(); });
    });
}

ModelDownloadSettingsPopoverModel::~ModelDownloadSettingsPopoverModel() { defaults_.removeObserver(observer_); }

std::string ModelDownloadSettingsPopoverModel::downloadSourceRaw() const { return defaults_.string(sourceKey()).value_or(defaultRawValue); }

keelbase::ModelDownloadSource ModelDownloadSettingsPopoverModel::currentSource() const {
    return base::fromRawValue<keelbase::ModelDownloadSource>(downloadSourceRaw()).value_or(keelbase::ModelDownloadSource::huggingFace);
}

std::vector<ModelDownloadSettingsPopoverModel::Row> ModelDownloadSettingsPopoverModel::rows() const {
    std::vector<Row> rows;
    const auto current = currentSource();
    for (const auto source : base::allCases<keelbase::ModelDownloadSource>())
        rows.push_back({source, keelbase::displayName(source), keelbase::baseURL(source) + "/", source == current});
    return rows;
}

void ModelDownloadSettingsPopoverModel::choose(keelbase::ModelDownloadSource source) {
    defaults_.setString(sourceKey(), std::string(base::rawValue(source)));
}

}  // namespace sonatrasettings
