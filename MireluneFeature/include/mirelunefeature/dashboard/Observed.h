#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace mirelunefeature {

// One observable stored value of the dashboard. `assign` stores the value and tells whether it
// differed from the stored one; values compare with ==, and shared objects by identity, which
// their pointer's == already is. Reads register nothing: notification is the owner's signal.
template <class T>
class Observed {
public:
    Observed() = default;
    explicit Observed(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }

    // True when the new value differs from the old one (always true when `compares` is false).
    bool assign(T value, bool compares = true) {
        const bool changed = !compares || !(value_ == value);
        value_ = std::move(value);
        return changed;
    }

    // The stored value, to change in place; whoever calls this signals afterwards.
    T& mutableValue() { return value_; }

private:
    T value_{};
};

}  // namespace mirelunefeature

// The members of one row of a property table (kind, type, name, initial value), for a QObject
// that keeps `Observed<type> name_` and has the signal changed(DashboardProperty): a read, an
// assignment (set_<name>: stores, runs the change observer, and signals only when the value
// differs) and an in-place modification (modify_<name>: always signals, after the observer).
// Kinds: `stored` compares and has no change observer, `watched` compares and runs the owner's
// didSet_<name>(previous) after every assignment, `unchecked` never compares.
#define MIRELUNE_OBSERVED_ACCESSORS(kind, type, name, initial) \
    const type& name() const { return name##_.get(); }          \
    void set_##name(type value);                                 \
    template <class Change>                                      \
    void modify_##name(Change&& change) {                        \
        MIRELUNE_OBSERVED_KEEP_##kind(type, name)                \
        change(name##_.mutableValue());                          \
        MIRELUNE_OBSERVED_OBSERVE_##kind(name)                   \
        Q_EMIT changed(DashboardProperty::name);                 \
    }
// The assignment's definition, in the owner's source file.
#define MIRELUNE_OBSERVED_SETTER(Owner, kind, type, name)                                            \
    void Owner::set_##name(type value) {                                                              \
        MIRELUNE_OBSERVED_KEEP_##kind(type, name)                                                     \
        const bool isChange = name##_.assign(std::move(value), MIRELUNE_OBSERVED_COMPARES_##kind);   \
        MIRELUNE_OBSERVED_OBSERVE_##kind(name)                                                        \
        if (isChange) Q_EMIT changed(DashboardProperty::name);                                        \
    }
#define MIRELUNE_OBSERVED_FIELD(kind, type, name, initial) ::mirelunefeature::Observed<type> name##_{initial};
#define MIRELUNE_OBSERVED_KEEP_stored(type, name)
#define MIRELUNE_OBSERVED_KEEP_unchecked(type, name)
#define MIRELUNE_OBSERVED_KEEP_watched(type, name) const type previous = name##_.get();
#define MIRELUNE_OBSERVED_OBSERVE_stored(name)
#define MIRELUNE_OBSERVED_OBSERVE_unchecked(name)
#define MIRELUNE_OBSERVED_OBSERVE_watched(name) didSet_##name(previous);
#define MIRELUNE_OBSERVED_COMPARES_stored true
#define MIRELUNE_OBSERVED_COMPARES_watched true
#define MIRELUNE_OBSERVED_COMPARES_unchecked false

// One row of a capability object's member table (result, name, parameters, arguments,
// qualifier), declared; the object and the dashboard's face, which forwards it, declare it so.
#define MIRELUNE_MEMBER_DECLARATION(result, name, parameters, arguments, qualifier) result name parameters qualifier;
// The same, for an object whose rows implement a seam's virtual members.
#define MIRELUNE_MEMBER_OVERRIDE(result, name, parameters, arguments, qualifier) result name parameters qualifier override;

// A face's forwards to the capability object its pointer member `object` holds: of one row of the
// object's property table, a read, an assignment and an in-place modification, declared in the
// face's class and defined in its source; and of one row of its member table, the definition.
#define MIRELUNE_FORWARDED_PROPERTY_DECLARATION(kind, type, name, initial) \
    const type& name() const;                                            \
    void set_##name(type value);                                         \
    void modify_##name(const std::function<void(type&)>& change);
#define MIRELUNE_FORWARDED_PROPERTY(Face, object, type, name)                                    \
    const type& Face::name() const { return object->name(); }                                    \
    void Face::set_##name(type value) { object->set_##name(std::move(value)); }                  \
    void Face::modify_##name(const std::function<void(type&)>& change) { object->modify_##name(change); }
#define MIRELUNE_FORWARDED_MEMBER(Face, object, result, name, parameters, arguments, qualifier) \
    result Face::name parameters qualifier { return object->name arguments; }
