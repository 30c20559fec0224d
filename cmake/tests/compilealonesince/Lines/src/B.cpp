#include <lines/Lines.h>

std::vector<int> sizes() { return {line().size() > 0}; }
