/*
 * Checks the table of stored keys against a JSON fixture, then checks how single keys read, write
 * and reset in a defaults store. The tests usually make a store of their own, work on it through a
 * key from StorageKeys, and compare the result with what the store holds under the key's plain
 * name. A key's default is registered beside the stored entries, so value() can find it while
 * contains() says there is no entry. That registration belongs to the process and not to one
 * store, so a test may meet defaults an earlier test registered. The last test goes through a real
 * file.
 */
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StorageSnapshot.h>

#include <base/JsonCoding.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace mirelunestorage {
namespace {

using Defaults = platform::UserDefaults;

// Turns the result of a typed read into the store's own value type, so that keys of different
// types fit one table of expectations. A result with has_value(), as an optional key gives,
// becomes nullopt when empty; a plain result is wrapped as it is.
template <class T>
std::optional<Defaults::Value> asValue(const T& value) {
    // The branch not taken is discarded at compile time, so the dereference is never compiled for
    // a plain double or bool.
    if constexpr (requires { value.has_value(); }) {
        return value ? std::optional<Defaults::Value>(*value) : std::nullopt;
    } else {
        return Defaults::Value(value);
    }
}

// A default of the stored-keys fixture as the value the store holds; none for an optional key.
std::optional<Defaults::Value> fixtureDefault(const std::string& type, const base::Json& value) {
    // Tested before the type names below, so a type such as "Double?" ends here and its JSON
    // default is never decoded.
    if (type.ends_with('?')) return std::nullopt;
    if (type == "Bool") return Defaults::Value(base::decode<bool>(value));
    if (type == "Int") return Defaults::Value(base::decode<std::int64_t>(value));
    if (type == "Double") return Defaults::Value(base::decode<double>(value));
    if (type == "String") return Defaults::Value(base::decode<std::string>(value));
    // The fixture gives a date as a bare number, the same one base::Date is built from.
    if (type == "Date") return Defaults::Value(base::Date{base::decode<double>(value)});
    if (type == "[String]") return Defaults::Value(base::decode<std::vector<std::string>>(value));
    if (type == "[String: Bool]") return Defaults::Value(base::decode<Defaults::BoolMap>(value));
    if (type == "[String: Double]") return Defaults::Value(base::decode<Defaults::DoubleMap>(value));
    if (type == "[String: String]") return Defaults::Value(base::decode<Defaults::StringMap>(value));
    // An unlisted type marks the test as failed but does not stop it; the caller goes on and
    // compares with nullopt.
    ADD_FAILURE() << "no default of type " << type;
    return std::nullopt;
}

// The stored names, types and defaults are a file format: the table must hold exactly these.
TEST(StorageKeysTest, TableHoldsTheStoredKeysWithTheirTypesAndDefaults) {
    const auto fixture = base::parseJson(platform::testing::fixture("stored-keys.json"));
    const auto rows = StorageKeys.rows();
    // Must stop the test on a mismatch, because the loop uses the row index to read the fixture.
    // Rows and fixture are matched by position, so the order of the table counts as well as its
    // content.
    ASSERT_EQ(rows.size(), fixture.size());
    auto defaults = platform::testing::inMemoryDefaults();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto& expected = fixture[index];
        const auto name = expected["name"].get<std::string>();
        const auto type = expected["type"].get<std::string>();
        SCOPED_TRACE(name);
        const auto& key = *rows[index];
        EXPECT_EQ(key.name(), name);
        EXPECT_EQ(key.typeName(), type);
        const auto expectedDefault = fixtureDefault(type, expected["default"]);
        EXPECT_EQ(key.plainDefault(), expectedDefault);
        // Once used, the key's default is registered (none for an optional key), so a fresh
        // store reads it by plain name.
        key.reset(*defaults);
        EXPECT_EQ(defaults->value(name), expectedDefault);
        // The value found by name comes from the registration alone. If reset() stored the default
        // as an entry, the check above would still pass and this one would fail.
        EXPECT_FALSE(defaults->contains(name));
    }
}

TEST(StorageKeysTest, NamesAreUniqueAndCarryThePrefix) {
    std::set<std::string_view> names;
    for (const auto* key : StorageKeys.rows()) {
        // insert() gives false in second when the name is already in the set, so the later of two
        // equal names is the one reported.
        EXPECT_TRUE(names.insert(key->name()).second) << "duplicate " << key->name();
        // "HideDockIcon" is the one name accepted without the prefix.
        EXPECT_TRUE(key->name() == "HideDockIcon" || key->name().starts_with("Mirelune_")) << key->name();
    }
}

// Visits the fields of one snapshot struct and checks the key behind each. The caller passes the
// same set for every struct, so a key used twice is found even when the two members sit in
// different domains.
template <class Domain>
void expectKeysOfDomain(StorageDomain domain, std::set<std::string_view>& seen) {
    base::forEachField<Domain>([&](const auto& field) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.key->domain(), domain);
        EXPECT_EQ(field.key->category(), StorageCategory::userModifiable) << "a reset must clear what a snapshot applies";
        EXPECT_TRUE(seen.insert(field.key->name()).second) << "two snapshot members over " << field.key->name();
    });
}

TEST(StorageKeysTest, SnapshotMembersSitOverDistinctKeysOfTheirDomain) {
    // One set for all five calls below. Favourites have no call, since a snapshot keeps them as a
    // map by provider id and not as a struct of fields over fixed keys.
    std::set<std::string_view> seen;
    expectKeysOfDomain<StorageSnapshot::AppDomain>(StorageDomain::app, seen);
    expectKeysOfDomain<StorageSnapshot::KeyboardDomain>(StorageDomain::keyboard, seen);
    expectKeysOfDomain<StorageSnapshot::OverlayDomain>(StorageDomain::overlay, seen);
    expectKeysOfDomain<StorageSnapshot::SonatraDomain>(StorageDomain::sonatra, seen);
    expectKeysOfDomain<StorageSnapshot::BindingsDomain>(StorageDomain::bindings, seen);
}

// A stored value of the wrong type counts as no value: the read gives the key's default, or
// nullopt for an optional key. A whole number under a Double key is the exception and is
// converted, so 800 reads as 800.0. The other way round nothing is cut off: 2.5 under an Int key
// gives the default 1, not 2.
TEST(StorageKeysTest, TypedReadOfAnotherStoredTypeGivesTheDefault) {
    struct Case {
        const char* label;
        std::string name;
        // Put into the store by plain name, because a typed write could not place a value of the
        // wrong type under the key.
        Defaults::Value stored;
        // Hides the key's own type behind one signature, so keys of different types can share the
        // array.
        std::function<std::optional<Defaults::Value>(const Defaults&)> read;
        std::optional<Defaults::Value> expected;
    };
    const Case cases[] = {
        {"text under a Double key", "Mirelune_KeyboardWidth", Defaults::Value(std::string("wide")),
         [](const Defaults& d) { return asValue(StorageKeys.keyboardWidth.read(d)); }, Defaults::Value(720.0)},
        {"integer under a Double key", "Mirelune_KeyboardWidth", Defaults::Value(std::int64_t{800}),
         [](const Defaults& d) { return asValue(StorageKeys.keyboardWidth.read(d)); }, Defaults::Value(800.0)},
        {"fraction under an Int key", "Mirelune_KeyboardSoundEffect", Defaults::Value(2.5),
         [](const Defaults& d) { return asValue(StorageKeys.keyboardSoundEffect.read(d)); }, Defaults::Value(std::int64_t{1})},
        {"text under a Bool key", "HideDockIcon", Defaults::Value(std::string("true")),
         [](const Defaults& d) { return asValue(StorageKeys.hideDockIcon.read(d)); }, Defaults::Value(false)},
        {"list under an optional Data key", "Mirelune_ProfileBindings", Defaults::Value(std::vector<std::string>{"a"}),
         [](const Defaults& d) { return asValue(StorageKeys.profileBindings.read(d)); }, std::nullopt},
        {"text under a Date key", "Mirelune_Analytics_UsageCycleStartedAt", Defaults::Value(std::string("2024")),
         [](const Defaults& d) { return asValue(StorageKeys.analyticsUsageCycleStartedAt.read(d)); },
         Defaults::Value(base::Date::distantPast())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto defaults = platform::testing::inMemoryDefaults();
        defaults->setValue(c.name, c.stored);
        // Text is not parsed on the way: "true" under the Bool key still gives false, and "2024"
        // under the Date key gives the distant past.
        EXPECT_EQ(c.read(*defaults), c.expected);
    }
}

TEST(StorageKeysTest, WritingAbsentToAnOptionalKeyRemovesIt) {
    auto defaults = platform::testing::inMemoryDefaults();
    const auto& key = StorageKeys.keyboardX;
    key.write(12.5, *defaults);
    // An optional equals a plain number only when it holds one, so this also shows that a value is
    // present.
    EXPECT_EQ(key.read(*defaults), 12.5);
    EXPECT_TRUE(defaults->contains("Mirelune_KeyboardX"));

    key.write(std::nullopt, *defaults);
    EXPECT_EQ(key.read(*defaults), std::nullopt);
    // Needed beside the read, since a read gives nullopt for an entry of the wrong type too. Only
    // this shows that the entry is gone.
    EXPECT_FALSE(defaults->contains("Mirelune_KeyboardX"));
}

TEST(StorageKeysTest, ResetReturnsAKeyToItsDefault) {
    auto defaults = platform::testing::inMemoryDefaults();
    const auto& key = StorageKeys.transcriptionSelectedLanguage;
    key.write("de", *defaults);
    EXPECT_EQ(key.read(*defaults), "de");
    key.reset(*defaults);
    EXPECT_EQ(key.read(*defaults), "auto");
    // "auto" has to come from the registered default. Writing "auto" into the store would satisfy
    // the read above but leave an entry behind.
    EXPECT_FALSE(defaults->contains(std::string(key.name())));
}

// Keys are used from any thread: first uses racing each other register each default once,
// and every reader sees it.
TEST(StorageKeysConcurrencyTest, FirstUsesOnManyThreadsAllSeeTheDefaults) {
    auto defaults = platform::testing::inMemoryDefaults();
    // The threads only count mismatches; the one assertion runs after the joins, on the test's own
    // thread.
    std::atomic<int> wrongReads = 0;
    std::vector<std::thread> readers;
    for (int thread = 0; thread < 8; ++thread) {
        // Capturing by reference holds because every thread is joined before the store and the
        // counter go out of scope.
        readers.emplace_back([&] {
            for (const auto* key : StorageKeys.rows()) {
                // Registering a default is not a write, so no key may look stored here. This call
                // is also the first use of the key, and the lookup by plain name on the next line
                // finds a default only once it is registered.
                if (key->isStored(*defaults)) ++wrongReads;
                if (defaults->value(std::string(key->name())) != key->plainDefault()) ++wrongReads;
            }
            if (StorageKeys.keyboardWidth.read(*defaults) != 720.0) ++wrongReads;
            if (StorageKeys.overlayStyle.read(*defaults) != "siri") ++wrongReads;
        });
    }
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrongReads, 0);
}

// Values written through the keys come back from the file in their own types.
TEST(StorageKeysIntegrationTest, TypedValuesSurviveTheDefaultsFile) {
    platform::testing::ensureApplication();
    platform::testing::TemporaryDirectory directory;
    const auto file = directory / "defaults.json";
    // A zero byte and 0xff follow the JSON text, so bytes that were cut at the zero or handled as
    // text would not compare equal.
    const base::Bytes shortcut{'{', '"', 'k', '"', ':', '1', '}', 0x00, 0xff};
    {
        // This store lives in a block of its own and is gone before the file is opened again, so
        // the reads below depend on what reached the disk.
        auto defaults = Defaults::atFile(file);
        StorageKeys.tappelinToggleShortcut.write(shortcut, *defaults);
        StorageKeys.analyticsUsageLastFlushAt.write(base::Date{123.25}, *defaults);
        // The 2 becomes a double here, as does the 900 for the width. Both are whole numbers, yet
        // they must come back under Double keys as 2.0 and 900.0.
        StorageKeys.profileCursorSpeeds.write({{"global", 1.5}, {"com.example/app", 2}}, *defaults);
        StorageKeys.keyboardWidth.write(900, *defaults);
        StorageKeys.keyboardSoundEffect.write(3, *defaults);
        StorageKeys.keyboardY.write(4.0, *defaults);
        // Removes the value written just before, so the file must end up without an entry for this
        // key.
        StorageKeys.keyboardY.write(std::nullopt, *defaults);
        defaults->flush();
    }
    auto reopened = Defaults::atFile(file);
    EXPECT_EQ(StorageKeys.tappelinToggleShortcut.read(*reopened), shortcut);
    EXPECT_EQ(StorageKeys.analyticsUsageLastFlushAt.read(*reopened), base::Date{123.25});
    EXPECT_EQ(StorageKeys.profileCursorSpeeds.read(*reopened), (Defaults::DoubleMap{{"global", 1.5}, {"com.example/app", 2.0}}));
    EXPECT_EQ(StorageKeys.keyboardWidth.read(*reopened), 900.0);
    EXPECT_EQ(StorageKeys.keyboardSoundEffect.read(*reopened), 3);
    EXPECT_FALSE(reopened->contains("Mirelune_KeyboardY"));
}

}  // namespace
}  // namespace mirelunestorage
