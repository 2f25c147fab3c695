// The point numbers written under one Boss line, so that a second point line
// with a number already there is found: two entries of one address in the
// list would let every reader find only the first.
#pragma once

#include <cstdint>
#include <vector>

namespace torvex {

class PointNumberSet {
 public:
  bool contains(uint16_t number) const { return seen_[number]; }
  void add(uint16_t number) {
    if (seen_[number]) return;
    seen_[number] = true;
    numbers_.push_back(number);
  }
  // Forgets the numbers added, in the time it takes to name them.
  void clear() {
    for (uint16_t number : numbers_) seen_[number] = false;
    numbers_.clear();
  }

 private:
  std::vector<bool> seen_ = std::vector<bool>(UINT16_MAX + 1);
  std::vector<uint16_t> numbers_;
};

}  // namespace torvex
