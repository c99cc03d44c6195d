#pragma once
// The members of List<T> and ArrayList beyond the first set (collections.cpp
// binds them): ranges, reversal, sorting, searches with predicates and the
// enumerator. Each checks its arguments as the platform does.

#include <cstdint>

#include "core/collections.h"
#include "core/delegate.h"

namespace zoka::lists {

void addRange(List& l, const Var& collection);
void insertRange(List& l, std::int32_t index, const Var& collection);
void removeRange(List& l, std::int32_t index, std::int32_t count);
Ref<List> getRange(const List& l, std::int32_t index, std::int32_t count);
void reverse(List& l);
void reverseRange(List& l, std::int32_t index, std::int32_t count);
void sort(List& l);
void sortWith(List& l, Ref<Delegate> comparison);
std::int32_t indexOfFrom(const List& l, const Var& item, std::int32_t start);
std::int32_t lastIndexOf(const List& l, const Var& item);
std::int32_t binarySearch(const List& l, const Var& item);
std::int32_t capacity(const List& l);
void setCapacity(List& l, std::int32_t capacity);

// The predicate members of List<T>.
Var find(const List& l, Ref<Delegate> match);
Ref<List> findAll(const List& l, Ref<Delegate> match);
std::int32_t findIndex(const List& l, Ref<Delegate> match);
Var findLast(const List& l, Ref<Delegate> match);
std::int32_t findLastIndex(const List& l, Ref<Delegate> match);
bool exists(const List& l, Ref<Delegate> match);
bool trueForAll(const List& l, Ref<Delegate> match);
std::int32_t removeAll(List& l, Ref<Delegate> match);
void forEach(const List& l, Ref<Delegate> action);

}  // namespace zoka::lists
