#pragma once

#include <string>
#include <vector>

std::string line();
