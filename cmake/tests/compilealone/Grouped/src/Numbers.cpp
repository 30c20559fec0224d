std::vector<int> numbers() { return {1, 2}; }
