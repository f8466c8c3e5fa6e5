// A list of a struct's fields by name, and the compile-time proof that it
// names every field exactly once. The fields are counted with aggregate
// initialisation: a struct of N fields takes N initialisers of a type that
// converts to anything, and not N + 1. A list as long as that, whose members
// are all different, names each field once: a field added to the struct and
// not to its list stops the build.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace state {

// One field: the name the dump gives it and the member it reads.
template <typename Member>
struct Field {
  const char* name;
  Member member;
};
template <typename Member>
Field(const char*, Member) -> Field<Member>;

namespace detail {

// Converts to any field's type; only ever named in unevaluated operands.
struct AnyField {
  template <typename T>
  operator T() const;
};

template <typename T, typename... Initialisers>
concept BraceInitialisable = requires { T{std::declval<Initialisers>()...}; };

template <typename T, typename... Initialisers>
constexpr size_t CountFrom() {
  if constexpr (BraceInitialisable<T, Initialisers..., AnyField>)
    return CountFrom<T, Initialisers..., AnyField>();
  else
    return sizeof...(Initialisers);
}

// Two members of different types are different fields.
template <typename A, typename B>
constexpr bool SameMember(A a, B b) {
  if constexpr (std::is_same_v<A, B>)
    return a == b;
  else
    return false;
}

template <typename Fields, size_t... I>
constexpr bool AllDifferent(const Fields& fields, std::index_sequence<I...>) {
  size_t repeats = 0;
  const auto countOf = [&](const auto& field) {
    ((repeats += SameMember(field.member, std::get<I>(fields).member)), ...);
  };
  (countOf(std::get<I>(fields)), ...);
  return repeats == sizeof...(I);  // each field met itself alone
}

}  // namespace detail

// The number of fields of the aggregate T. Its fields are no C arrays, whose
// elements brace elision would count one by one.
template <typename T>
constexpr size_t FieldCount() {
  static_assert(std::is_aggregate_v<T>, "fields are counted in aggregates only");
  return detail::CountFrom<T>();
}

// Whether `fields`, a tuple of Field, names every field of T exactly once.
template <typename T, typename Fields>
constexpr bool NamesEveryField(const Fields& fields) {
  constexpr size_t n = std::tuple_size_v<Fields>;
  return n == FieldCount<T>() && detail::AllDifferent(fields, std::make_index_sequence<n>{});
}

// Calls f(name, field) for each field of the list, in its order.
template <typename Fields, typename Object, typename F>
void ForEachField(const Fields& fields, Object& object, F&& f) {
  std::apply([&](const auto&... field) { (f(field.name, object.*field.member), ...); }, fields);
}

}  // namespace state
