/*
 * Keeps the remote's settings per profile, in memory and in the user defaults: an action and a
 * flag for each command, and a cursor speed. Lookups try the application's profile, then the
 * global one, then a built-in default. Setters change the tables under lock_, release it, emit
 * their signals and then save, so listeners can read the new value before it is written.
 * Construction loads the stored tables, fills a lacking global profile from the old keys, and then
 * starts to follow the frontmost application.
 */
#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/UserDefaults.h>
#include <platform/Workspace.h>
#include <platform/ui/QtWorkspace.h>

#include <base/JsonCoding.h>
#include <base/Log.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace padquillsettings {

namespace {

using keelbase::RemoteCommand;
using Lock = std::lock_guard<std::recursive_mutex>;

// The raw value is the key in the stored tables, so a changed raw value would no longer find its
// existing entries.
std::string key(RemoteCommand command) { return std::string(base::rawValue(command)); }

bool isApplicationProfile(const std::optional<std::string>& id) {
    return id && *id != SiriRemoteKeyBindingManager::globalProfileID;
}

// A profile table as stored: the entries this version reads, and those it keeps as they were.
template <class Value>
struct ProfileTable {
    std::map<std::string, std::map<std::string, Value>> profiles;
    // The JSON of entries that failed to decode, by profile and command. A command of a profile is
    // held either here or in profiles, never in both.
    std::map<std::string, std::map<std::string, base::Json>> unreadEntries;
    std::map<std::string, base::Json> unreadProfiles;  // values that are not objects

    // Counts unreadable data as well, so that the migration does not put old settings over a
    // global profile that is stored but cannot be decoded.
    bool holds(const std::string& profile) const {
        return profiles.contains(profile) || unreadEntries.contains(profile) || unreadProfiles.contains(profile);
    }
    // The pointer leads into the table, so it is valid only while the lock is held and the entry
    // stays; the callers copy the value before they let go.
    const Value* find(const std::string& profile, const std::string& command) const {
        const auto table = profiles.find(profile);
        if (table == profiles.end()) return nullptr;
        const auto entry = table->second.find(command);
        return entry == table->second.end() ? nullptr : &entry->second;
    }
    void set(const std::string& profile, const std::string& command, const Value& value) {
        // A new value takes the place of unreadable data under the same key. Left where it was,
        // that data would win on saving, because encodedTable writes it after the readable
        // entries.
        unreadProfiles.erase(profile);
        profiles[profile][command] = value;
        if (auto unread = unreadEntries.find(profile); unread != unreadEntries.end()) {
            unread->second.erase(command);
            if (unread->second.empty()) unreadEntries.erase(unread);
        }
    }
    void replace(const std::string& profile, std::map<std::string, Value> table) {
        forget(profile);
        profiles[profile] = std::move(table);
    }
    void forget(const std::string& profile) {
        profiles.erase(profile);
        unreadEntries.erase(profile);
        unreadProfiles.erase(profile);
    }
};

// Reads the stored document member by member, so one entry this version cannot read loses
// nothing else. A document that is not an object at all leaves the table empty.
template <class Value>
ProfileTable<Value> decodedTable(const base::Bytes& data, std::string_view failure) {
    ProfileTable<Value> table;
    base::Json document;
    try {
        document = base::parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        base::requireObject(document);
    } catch (const base::DecodingError& error) {
        base::logLine(std::string(failure) + error.what());
        return table;
    }
    for (const auto& [profile, value] : document.items()) {
        if (!value.is_object()) {
            base::logLine(std::string(failure) + profile + ": " +
                          base::DecodingError::typeMismatch("Dictionary", base::jsonTypeName(value)).what());
            table.unreadProfiles[profile] = value;
            continue;
        }
        // Creates the profile's table before looking at its entries, so a profile that is empty or
        // wholly unreadable still exists, and holds reports it.
        auto& entries = table.profiles[profile];
        for (const auto& [command, entry] : value.items()) {
            try {
                entries.emplace(command, base::decode<Value>(entry));
            } catch (const base::DecodingError& error) {
                base::logLine(std::string(failure) + profile + " " + command + ": " + error.what());
                // With an "a" that decodes and a "b" that does not in one profile, "a" goes into
                // entries and "b" is kept here as JSON; the next save writes both.
                table.unreadEntries[profile][command] = entry;
            }
        }
    }
    return table;
}

template <class Value>
base::Bytes encodedTable(const ProfileTable<Value>& table) {
    base::Json document = base::Json::object();
    for (const auto& [profile, entries] : table.profiles) {
        base::Json& object = document[profile] = base::Json::object();
        for (const auto& [command, value] : entries) object[command] = base::encode(value);
    }
    for (const auto& [profile, entries] : table.unreadEntries) {
        // The readable entries of this profile may already be in the document, and the unread ones
        // join them. If the profile is not there yet, indexing yields null, which has to become an
        // object first.
        base::Json& object = document[profile];
        if (!object.is_object()) object = base::Json::object();
        for (const auto& [command, value] : entries) object[command] = value;
    }
    for (const auto& [profile, value] : table.unreadProfiles) document[profile] = value;
    const std::string text = base::writeJson(document);
    return base::Bytes(text.begin(), text.end());
}

}  // namespace

struct SiriRemoteKeyBindingManager::Tables {
    ProfileTable<RemoteAction> bindings;
    ProfileTable<bool> originalActionsEnabled;
    std::map<std::string, double> cursorSpeeds;
};

// Created on first use and never deleted, so code that runs during program exit can still reach
// it.
SiriRemoteKeyBindingManager& SiriRemoteKeyBindingManager::shared() {
    static SiriRemoteKeyBindingManager* store =
        new SiriRemoteKeyBindingManager(platform::UserDefaults::standard(), platform::ui::workspace());
    return *store;
}

SiriRemoteKeyBindingManager::SiriRemoteKeyBindingManager(platform::UserDefaults& defaults, platform::Workspace& workspace)
    : defaults_(defaults), workspace_(workspace), tables_(std::make_unique<Tables>()) {
    // The activation handler posts calls to this object, and they run on the thread it belongs to.
    // If the store is first used on a worker thread, it has to move to the application's thread
    // before the tracking starts.
    if (auto* application = QCoreApplication::instance(); application && thread() != application->thread())
        moveToThread(application->thread());
    load();
    trackFrontmostApplication();
}

// Defined here, where Tables is a complete type, because unique_ptr needs that to delete it.
SiriRemoteKeyBindingManager::~SiriRemoteKeyBindingManager() = default;

void SiriRemoteKeyBindingManager::load() {
    // The mutex has to be recursive, because locked methods call one another: load calls
    // migrateLegacyBindings, which locks again, and storedAction calls action.
    Lock lock(lock_);
    const auto& keys = mirelunestorage::StorageKeys;
    customProfileAppBundleIDs_ = keys.customProfiles.read(defaults_);
    if (auto data = keys.profileBindings.read(defaults_))
        tables_->bindings = decodedTable<RemoteAction>(*data, "Failed to decode profile bindings: ");
    if (auto data = keys.profileOriginalActionsEnabled.read(defaults_))
        tables_->originalActionsEnabled = decodedTable<bool>(*data, "Failed to decode profile original actions: ");
    const auto speeds = keys.profileCursorSpeeds.read(defaults_);
    tables_->cursorSpeeds = std::map<std::string, double>(speeds.begin(), speeds.end());
    // Comes last, because it looks for a global profile in the tables just read.
    migrateLegacyBindings();
}

// The first versions kept one global table of shortcuts and flags. It serves as "global" until
// the new keys hold a "global" profile, readable or not; the old keys are never changed.
void SiriRemoteKeyBindingManager::migrateLegacyBindings() {
    Lock lock(lock_);
    const auto& keys = mirelunestorage::StorageKeys;
    if (!tables_->bindings.holds(globalProfileID)) {
        std::map<std::string, RemoteAction> table;
        if (auto data = keys.legacyKeyBindings.read(defaults_)) {
            try {
                const auto document = base::parseJson(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
                // The whole map is decoded before the loop begins, so one unreadable shortcut
                // drops the old table as a whole, unlike in decodedTable.
                for (const auto& [command, shortcut] : base::decode<std::map<std::string, keyvarn::ShortcutKey>>(document))
                    table.emplace(command, RemoteAction::shortcut(shortcut));
            } catch (const base::DecodingError& error) {
                base::logLine(std::string("Failed to decode legacy key bindings: ") + error.what());
                table.clear();
            }
        }
        // Set even when there was nothing to read, so a global profile exists from here on. It
        // stays in memory alone until something calls save.
        tables_->bindings.profiles[globalProfileID] = std::move(table);
    }
    if (!tables_->originalActionsEnabled.holds(globalProfileID)) {
        const auto legacy = keys.legacyOriginalActionsEnabled.read(defaults_).value_or(platform::UserDefaults::BoolMap{});
        tables_->originalActionsEnabled.profiles[globalProfileID] = std::map<std::string, bool>(legacy.begin(), legacy.end());
    }
}

void SiriRemoteKeyBindingManager::trackFrontmostApplication() {
    // The fields are set without signals, as this runs in the constructor, before a listener can
    // have connected.
    if (auto frontmost = workspace_.frontmostApplication()) {
        {
            Lock lock(lock_);
            activeAppBundleID_ = frontmost->bundleIdentifier;
        }
        Lock lock(lock_);
        activeAppName_ = frontmost->localizedName;
    }
    // The observer must not keep the store alive or use it once it is gone, so it holds a weak
    // pointer and tests it on arrival and again in the queued call.
    QPointer<SiriRemoteKeyBindingManager> weak(this);
    const auto token = workspace_.notificationCenter().addObserver(
        platform::Workspace::didActivateApplicationNotification,
        [weak](const base::Notification& notification) {
            auto application = platform::Workspace::application(notification);
            if (!weak || !application) return;
            // The fields change one main-loop turn after the notification, as other observers
            // of the activation may expect the previous application until then.
            QMetaObject::invokeMethod(
                weak.data(),
                [weak, application] {
                    if (weak) weak->setFrontmost(application->bundleIdentifier, application->localizedName);
                },
                Qt::QueuedConnection);
        },
        base::NotificationCenter::Delivery::mainThread);
    activationObserver_ = base::ObserverRegistration(workspace_.notificationCenter(), token);
}

// Each field is changed under its own short lock and announced after it. A listener to the first
// signal still finds the old name, which changes just afterwards. An activation that brings no new
// ID or name emits nothing.
void SiriRemoteKeyBindingManager::setFrontmost(const std::optional<std::string>& bundleID, const std::optional<std::string>& name) {
    bool idChanged = false;
    bool nameChanged = false;
    {
        Lock lock(lock_);
        idChanged = activeAppBundleID_ != bundleID;
        activeAppBundleID_ = bundleID;
    }
    if (idChanged) Q_EMIT activeAppBundleIDChanged();
    {
        Lock lock(lock_);
        nameChanged = activeAppName_ != name;
        activeAppName_ = name;
    }
    if (nameChanged) Q_EMIT activeAppNameChanged();
}

// Resolves the action that takes effect. A stored Inherited falls through to the global profile
// just like a lacking entry, while None does not: with None in the profile and a shortcut in the
// global one, the result is None, so an application can switch a command off.
RemoteAction SiriRemoteKeyBindingManager::action(RemoteCommand command, const std::optional<std::string>& appBundleID) const {
    Lock lock(lock_);
    const std::string name = key(command);
    if (isApplicationProfile(appBundleID))
        if (const auto* found = tables_->bindings.find(*appBundleID, name); found && !found->is<RemoteAction::Inherited>())
            return *found;
    if (const auto* global = tables_->bindings.find(globalProfileID, name)) return *global;
    return RemoteAction::none();
}

// Gives what the profile itself says: for an application, Inherited comes back as such and is not
// resolved, and a lacking entry reads as Inherited too.
RemoteAction SiriRemoteKeyBindingManager::storedAction(RemoteCommand command, const std::string& appBundleID) const {
    Lock lock(lock_);
    if (!isApplicationProfile(appBundleID)) return action(command, appBundleID);
    if (const auto* found = tables_->bindings.find(appBundleID, key(command))) return *found;
    return RemoteAction::inherited();
}

// The profile's flag counts even when it is false, so it can override a global true. With no entry
// in either, the original action is on.
bool SiriRemoteKeyBindingManager::isOriginalActionEnabled(RemoteCommand command, const std::optional<std::string>& appBundleID) const {
    Lock lock(lock_);
    const std::string name = key(command);
    if (isApplicationProfile(appBundleID))
        if (const bool* found = tables_->originalActionsEnabled.find(*appBundleID, name)) return *found;
    if (const bool* global = tables_->originalActionsEnabled.find(globalProfileID, name)) return *global;
    return true;
}

// Falls back as the actions do, ending at 1.0. The stored number is returned with no limit
// applied.
double SiriRemoteKeyBindingManager::cursorSpeed(const std::string& profileID) const {
    Lock lock(lock_);
    const auto& speeds = tables_->cursorSpeeds;
    if (profileID != globalProfileID)
        if (auto found = speeds.find(profileID); found != speeds.end()) return found->second;
    if (auto global = speeds.find(globalProfileID); global != speeds.end()) return global->second;
    return 1.0;
}

std::vector<std::string> SiriRemoteKeyBindingManager::customProfileAppBundleIDs() const {
    Lock lock(lock_);
    return customProfileAppBundleIDs_;
}

std::optional<std::string> SiriRemoteKeyBindingManager::activeAppBundleID() const {
    Lock lock(lock_);
    return activeAppBundleID_;
}

std::optional<std::string> SiriRemoteKeyBindingManager::activeAppName() const {
    Lock lock(lock_);
    return activeAppName_;
}

// The inner block ends the lock before the signal, so slots can take their time without holding up
// readers on other threads. The other setters follow the same pattern.
void SiriRemoteKeyBindingManager::setAction(const RemoteAction& action, RemoteCommand command, const std::string& appBundleID) {
    {
        Lock lock(lock_);
        tables_->bindings.set(appBundleID, key(command), action);
    }
    Q_EMIT profileBindingsChanged();
    save();
}

void SiriRemoteKeyBindingManager::setOriginalActionEnabled(bool enabled, RemoteCommand command, const std::string& appBundleID) {
    {
        Lock lock(lock_);
        tables_->originalActionsEnabled.set(appBundleID, key(command), enabled);
    }
    Q_EMIT profileOriginalActionsEnabledChanged();
    save();
}

void SiriRemoteKeyBindingManager::setCursorSpeed(double speed, const std::string& profileID) {
    {
        Lock lock(lock_);
        tables_->cursorSpeeds[profileID] = speed;
    }
    Q_EMIT profileCursorSpeedsChanged();
    save();
}

void SiriRemoteKeyBindingManager::addProfile(const std::string& bundleID) {
    bool added = false;
    {
        Lock lock(lock_);
        auto& ids = customProfileAppBundleIDs_;
        // An ID that is already listed changes nothing and sends no signal, though the save still
        // runs.
        if (std::find(ids.begin(), ids.end(), bundleID) == ids.end()) {
            ids.push_back(bundleID);
            std::map<std::string, RemoteAction> table;
            // Each command starts as Inherited, so the new profile acts like the global one. Flags
            // and speed get no entries here, and their lookups then fall back to global as well.
            for (RemoteCommand command : base::allCases<RemoteCommand>()) table.emplace(key(command), RemoteAction::inherited());
            tables_->bindings.replace(bundleID, std::move(table));
            added = true;
        }
    }
    if (added) {
        Q_EMIT customProfileAppBundleIDsChanged();
        Q_EMIT profileBindingsChanged();
    }
    save();
}

void SiriRemoteKeyBindingManager::removeProfile(const std::string& bundleID) {
    {
        Lock lock(lock_);
        // The ID leaves the list and the three tables together; a flag or speed left behind would
        // come back if the profile were added again. The signals go out even for an ID that was
        // not there.
        std::erase(customProfileAppBundleIDs_, bundleID);
        tables_->bindings.forget(bundleID);
        tables_->originalActionsEnabled.forget(bundleID);
        tables_->cursorSpeeds.erase(bundleID);
    }
    Q_EMIT customProfileAppBundleIDsChanged();
    Q_EMIT profileBindingsChanged();
    Q_EMIT profileOriginalActionsEnabledChanged();
    Q_EMIT profileCursorSpeedsChanged();
    save();
}

std::optional<keyvarn::ShortcutKey> SiriRemoteKeyBindingManager::shortcut(RemoteCommand command) const {
    const RemoteAction global = action(command, std::string(globalProfileID));
    if (const auto* shortcut = global.as<RemoteAction::Shortcut>()) return shortcut->key;
    return std::nullopt;
}

void SiriRemoteKeyBindingManager::setShortcut(const std::optional<keyvarn::ShortcutKey>& shortcut, RemoteCommand command) {
    // No shortcut is stored as None, which replaces whatever action the global profile had for the
    // command.
    setAction(shortcut ? RemoteAction::shortcut(*shortcut) : RemoteAction::none(), command, globalProfileID);
}

bool SiriRemoteKeyBindingManager::isOriginalActionEnabled(RemoteCommand command) const {
    return isOriginalActionEnabled(command, std::string(globalProfileID));
}

void SiriRemoteKeyBindingManager::setOriginalActionEnabled(bool enabled, RemoteCommand command) {
    setOriginalActionEnabled(enabled, command, globalProfileID);
}

// Copies under the lock and codes and writes after it, so that no reader waits for the defaults.
void SiriRemoteKeyBindingManager::save() {
    std::vector<std::string> ids;
    Tables tables;
    {
        Lock lock(lock_);
        ids = customProfileAppBundleIDs_;
        // Copies the tables themselves and not the pointer, so a setter on another thread cannot
        // change them during encoding.
        tables = *tables_;
    }
    const auto& keys = mirelunestorage::StorageKeys;
    keys.customProfiles.write(ids, defaults_);
    keys.profileBindings.write(encodedTable(tables.bindings), defaults_);
    keys.profileOriginalActionsEnabled.write(encodedTable(tables.originalActionsEnabled), defaults_);
    keys.profileCursorSpeeds.write(platform::UserDefaults::DoubleMap(tables.cursorSpeeds.begin(), tables.cursorSpeeds.end()), defaults_);
}

}  // namespace padquillsettings
