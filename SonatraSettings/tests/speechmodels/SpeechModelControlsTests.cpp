/*
 * Checks two small controls of the speech model pages: the language filter picker, first as a
 * plain model and then as a widget, and the popover for the download source. The picker works
 * through a binding to a variable of the test, so a choice shows up in that variable and a change
 * to the variable shows up in the picker. The popover has no such variable: it reads and writes
 * one key in the defaults store and has to follow changes made there by others.
 */
#include "SpeechModelPageFixture.h"

#include "SonatraSettingsStrings.h"

#include <sonatrasettings/speechmodels/ModelDownloadSettingsPopover.h>
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterPicker.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <base/Text.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using Code = std::optional<std::string>;
using keelbase::ModelDownloadSource;

// The order is by title, not by code: "es" comes last because Spanish follows Portuguese. Sorting
// by code would swap the last two, which the search test would notice.
const std::vector<TranscriptionLanguageFilterOption> pickerOptions = {{"de", "German"}, {"en", "English"}, {"pt", "Portuguese"}, {"es", "Spanish"}};

// The binding refers to the caller's variable and does not copy it, so code must outlive the
// picker.
TranscriptionLanguageFilterPickerModel pickerOver(Code& code, std::vector<TranscriptionLanguageFilterOption> options = pickerOptions) {
    return {platform::ui::Binding<Code>::over(code), std::move(options)};
}

std::vector<std::string> optionCodes(const std::vector<TranscriptionLanguageFilterOption>& options) {
    std::vector<std::string> codes;
    for (const auto& option : options) codes.push_back(option.code);
    return codes;
}

TEST(TranscriptionLanguageFilterPickerModelTest, SearchKeepsTheOrderAndIgnoresCase) {
    // The locale is set outside the picker and would carry over to later tests, so it is put back
    // at the end. The checks in the loop do not leave the function when they fail, so that line is
    // still reached.
    base::setCollationLocale("en");
    Code code;
    auto picker = pickerOver(code);
    struct Case {
        const char* label;
        std::string search;
        std::vector<std::string> codes;
    };
    // Spaces alone count as no search and keep all four. "EN" finds en whatever the case, and
    // "ugu" is found in the middle of Portuguese, so a match need not be at the start.
    const Case cases[] = {{"empty", "", {"de", "en", "pt", "es"}},
                          {"only spaces", "   ", {"de", "en", "pt", "es"}},
                          {"a code in capitals", "EN", {"en"}},
                          {"a title in capitals", "SPAN", {"es"}},
                          {"a title part", "ugu", {"pt"}},
                          {"nothing", "xx", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        picker.searchText = c.search;
        EXPECT_EQ(optionCodes(picker.filteredOptions()), c.codes);
    }
    base::setCollationLocale("");
}

TEST(TranscriptionLanguageFilterPickerModelTest, TheTitleAndTheMarkFollowTheBinding) {
    Code code;
    auto picker = pickerOver(code);
    EXPECT_EQ(picker.selectedTitle(), localized("ModelDownloader.AllLanguagesOption"));
    EXPECT_TRUE(picker.isSelected(std::nullopt));
    EXPECT_DOUBLE_EQ(picker.selectionOpacity(std::nullopt), 0.12);
    // Opened by hand, so that the check after choose can see it being closed.
    picker.isPopoverPresented = true;
    picker.choose("pt");
    EXPECT_EQ(code, "pt");
    EXPECT_FALSE(picker.isPopoverPresented);
    EXPECT_EQ(picker.selectedTitle(), "Portuguese");
    // A code no option has: all languages on the button, no row marked, the code kept.
    code = "ja";
    EXPECT_EQ(picker.selectedTitle(), localized("ModelDownloader.AllLanguagesOption"));
    EXPECT_FALSE(picker.isSelected(std::nullopt));
    for (const auto& option : pickerOptions) EXPECT_FALSE(picker.isSelected(option.code));
    picker.choose(std::nullopt);
    EXPECT_EQ(code, std::nullopt);  // none, not an empty text
}

class SpeechModelControlsUiTest : public ::testing::Test, protected testing::SpeechModelPageFixture {};

TEST_F(SpeechModelControlsUiTest, ThePickerFocusesItsSearchAndForgetsItWhenClosed) {
    Code code;
    QWidget window;
    // The window is the picker's parent. As code is declared before window, it is destroyed after
    // it, and the binding does not outlive its variable.
    auto* picker = new TranscriptionLanguageFilterPicker(pickerOver(code), &window);
    window.show();
    EXPECT_EQ(picker->button().height(), 32);
    EXPECT_GE(picker->button().width(), 150);
    QTest::mouseClick(&picker->button(), Qt::LeftButton);
    auto* content = picker->popoverContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->size(), QSize(TranscriptionLanguageFilterPickerModel::popoverWidth, TranscriptionLanguageFilterPickerModel::popoverHeight));
    EXPECT_TRUE(picker->model().isSearchFieldFocused);
    QTest::keyClicks(&content->searchField(), "span");
    EXPECT_EQ(picker->model().searchText, "span");
    EXPECT_NE(content->row(std::nullopt), nullptr);  // all languages stays first
    EXPECT_NE(content->row("es"), nullptr);
    EXPECT_EQ(content->row("de"), nullptr);
    // The rows of the earlier list are not drawn under the new ones.
    QApplication::processEvents();
    int shownRows = 0;
    // The search covers child buttons at any depth, so an old row that is still visible would
    // raise the count. Expected are the all-languages row and Spanish, which makes 2.
    for (auto* button : content->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(content)) ++shownRows;
    EXPECT_EQ(shownRows, 2);
    // One click does three things: it writes the code, closes the popover and clears the search.
    // From here on content is not used again; the next opening asks for its own.
    QTest::mouseClick(content->row("es"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(code, "es");
    EXPECT_EQ(picker->button().text(), "Spanish");
    EXPECT_TRUE(picker->model().searchText.empty());
    EXPECT_FALSE(picker->model().isPopoverPresented);

    // Opened again: the whole list; an empty list says so under the all-languages row.
    QTest::mouseClick(&picker->button(), Qt::LeftButton);
    ASSERT_NE(picker->popoverContent(), nullptr);
    EXPECT_TRUE(picker->popoverContent()->searchField().text().isEmpty());
    EXPECT_EQ(picker->popoverContent()->noMatchLine(), nullptr);
    QTest::keyClicks(&picker->popoverContent()->searchField(), "zz");
    EXPECT_NE(picker->popoverContent()->noMatchLine(), nullptr);
    // Pressing the button while the popover is open closes it, and the search is forgotten even
    // though nothing was chosen.
    QTest::mouseClick(&picker->button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(picker->model().searchText.empty());
}

TEST_F(SpeechModelControlsUiTest, TheDownloadSourceFollowsTheStoredValue) {
    const std::string key(mirelunestorage::SonatraSettingsPersistence::Key::modelDownloadSource);
    struct Case {
        const char* label;
        std::optional<std::string> stored;
        ModelDownloadSource shown;
    };
    // The stored text has to match exactly. "ModelScope" with a capital M is not recognised, so
    // the default source is shown.
    const Case cases[] = {{"nothing stored", std::nullopt, ModelDownloadSource::huggingFace},
                          {"modelScope", "modelScope", ModelDownloadSource::modelScope},
                          {"a wrong letter case", "ModelScope", ModelDownloadSource::huggingFace}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The round before ended with another source stored, so the key is removed first.
        // Otherwise the case with nothing stored would not start empty.
        defaults().remove(key);
        if (c.stored) defaults().setString(key, *c.stored);
        ModelDownloadSettingsPopover popover(defaults());
        popover.show();
        EXPECT_EQ(popover.width(), ModelDownloadSettingsPopoverModel::width);
        const auto rows = popover.rows();
        ASSERT_EQ(rows.size(), 3u);
        for (auto* row : rows) EXPECT_EQ(row->row().isSelected, row->row().source == c.shown);
        // A text that is not recognised also stays in the store as it was; the default is shown
        // but not written back.
        EXPECT_EQ(defaults().string(key), c.stored);  // showing writes nothing
        EXPECT_EQ(rows[0]->row().address, keelbase::baseURL(ModelDownloadSource::huggingFace) + "/");
        // A click anywhere in the row, its padding included, chooses it.
        QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(2, 2));
        // In the first case this source was already marked while nothing was stored. The click has
        // to write it all the same.
        EXPECT_EQ(defaults().string(key), "huggingFace");
        // The rows are asked for again, so the check does not depend on the earlier pointers
        // surviving the change.
        EXPECT_TRUE(popover.rows()[0]->row().isSelected);
        // Another writer moves the mark at once.
        defaults().setString(key, "huggingFaceMirror");
        // No events are processed between the write and this check, so the popover has to react
        // within the write itself.
        EXPECT_TRUE(popover.rows()[1]->row().isSelected);
        EXPECT_FALSE(popover.rows()[0]->row().isSelected);
    }
}

}  // namespace
}  // namespace sonatrasettings
