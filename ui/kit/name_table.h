// A fixed table between an enum's values and the names they are kept (or shown) under, in the
// order a menu offers them. Reading a name back that the table does not hold gives the first
// entry: an option's default comes first.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ui {

template <typename Value>
struct NamedValue {
  Value value;
  std::string_view name;
};

template <typename Value, std::size_t Count>
class NameTable {
 public:
  static_assert(Count > 0, "a table names at least its default");

  constexpr explicit NameTable(const std::array<NamedValue<Value>, Count>& entries)
      : entries_(entries) {}

  // The value's name; the first entry's for a value the table leaves out.
  constexpr std::string_view NameOf(Value value) const {
    for (const auto& entry : entries_)
      if (entry.value == value) return entry.name;
    return entries_[0].name;
  }
  // The value of the name; the first entry's for a name it does not hold.
  constexpr Value Named(std::string_view name) const {
    for (const auto& entry : entries_)
      if (entry.name == name) return entry.value;
    return entries_[0].value;
  }

  constexpr auto begin() const { return entries_.begin(); }
  constexpr auto end() const { return entries_.end(); }
  static constexpr std::size_t size() { return Count; }

 private:
  std::array<NamedValue<Value>, Count> entries_;
};

}  // namespace ui
