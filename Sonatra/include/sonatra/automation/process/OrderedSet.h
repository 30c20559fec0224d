#pragma once

#include <unordered_set>
#include <vector>

namespace sonatra {

// The elements in first-seen order, each once.
template <class Element>
class OrderedSet {
public:
    OrderedSet() = default;
    explicit OrderedSet(const std::vector<Element>& elements) {
        for (const auto& element : elements) insert(element);
    }

    void insert(const Element& element) {
        if (seen_.insert(element).second) elements_.push_back(element);
    }
    const std::vector<Element>& elements() const { return elements_; }
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

private:
    std::vector<Element> elements_;
    std::unordered_set<Element> seen_;
};

}  // namespace sonatra
