/*
 * Both ways of changing the state finish the edit before notifying, so an observer that reads the
 * model when notified finds the new values.
 */
#include <tappelin/testing/FakeTappelinModel.h>

namespace tappelin::testing {

void FakeTappelinModel::script(const std::function<void(State&)>& change) {
    change(state_);
    notify();
}

void FakeTappelinModel::setHighlightedKey(std::optional<KeyItem> key) {
    highlightWrites_.push_back(key);
    state_.highlightedKey = std::move(key);
    notify();
}

void FakeTappelinModel::notify() {
    ++notificationCount_;
    changes_.notify();
}

}  // namespace tappelin::testing
