#ifndef NUBO_SYSTEM_FRACTION_H
#define NUBO_SYSTEM_FRACTION_H

namespace nubo { namespace system {

// A ratio kept as its two terms; its value is numerator / denominator.
template <typename T>
struct Fraction {
  T numerator{};
  T denominator{};
};

}}  // namespace nubo::system

#endif
