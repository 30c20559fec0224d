#pragma once

#include <string>

struct Bytes {
    std::string name;
    std::vector<char> data;
};
