#include <string>
#include <vector>

std::vector<std::string> alphabet() { return {"a", "b"}; }
