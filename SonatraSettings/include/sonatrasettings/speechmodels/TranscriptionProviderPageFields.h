#pragma once

#include <QObject>

#include <optional>
#include <set>
#include <string>

namespace sonatrasettings {

// The fields of a speech model page that the provider routines write: the provider showing the
// short-lived verified look and, on the catalogue, the expanded cloud row, the row to scroll
// to and the cloud providers already counted as configured, or as unreadable (their credential
// could not be read). Owned by the page; the routines'
// tasks reach it through a QPointer and skip it once the page is gone. Main thread.
class TranscriptionProviderPageFields final : public QObject {
    Q_OBJECT

public:
    using OptionalID = std::optional<std::string>;

    const OptionalID& transientVerifiedProviderID() const { return transientVerifiedProviderID_; }
    void setTransientVerifiedProviderID(const OptionalID& id) { assign(transientVerifiedProviderID_, id); }
    const OptionalID& expandedProviderID() const { return expandedProviderID_; }
    void setExpandedProviderID(const OptionalID& id) { assign(expandedProviderID_, id); }
    const OptionalID& scrollTargetProviderID() const { return scrollTargetProviderID_; }
    void setScrollTargetProviderID(const OptionalID& id) { assign(scrollTargetProviderID_, id); }
    const std::set<std::string>& knownConfiguredCloudProviderIDs() const { return knownConfiguredCloudProviderIDs_; }
    void setKnownConfiguredCloudProviderIDs(const std::set<std::string>& ids) { assign(knownConfiguredCloudProviderIDs_, ids); }
    const std::set<std::string>& knownUnreadableCloudProviderIDs() const { return knownUnreadableCloudProviderIDs_; }
    void setKnownUnreadableCloudProviderIDs(const std::set<std::string>& ids) { assign(knownUnreadableCloudProviderIDs_, ids); }

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Q_EMIT changed();
    }

    OptionalID transientVerifiedProviderID_;
    OptionalID expandedProviderID_;
    OptionalID scrollTargetProviderID_;
    std::set<std::string> knownConfiguredCloudProviderIDs_;
    std::set<std::string> knownUnreadableCloudProviderIDs_;
};

}  // namespace sonatrasettings
