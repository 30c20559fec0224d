#pragma once

#include <optional>
#include <string>
#include <vector>

namespace prefalda {

// One open-source component the program ships with. Its title is its identity in lists.
struct Acknowledgement {
    std::string title;
    std::optional<std::string> text;
    std::optional<std::string> license;
    std::optional<std::string> repository;

    // What the detail shows under the title: the licence if there is one, else the free text;
    // none when that text is empty.
    std::optional<std::string> body() const;

    friend bool operator==(const Acknowledgement&, const Acknowledgement&) = default;
};

// The components, in a fixed order, with their full licence texts; built afresh at each call
// from the resources "Acknowledgements.json" and "licences/<index>.txt".
std::vector<Acknowledgement> acknowledgements();

}  // namespace prefalda
