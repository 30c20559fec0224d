#include <lines/Lines.h>

#include <vector>

std::string line() { return std::vector<std::string>{"a"}.front(); }
