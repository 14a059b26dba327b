/*
 * Sorts a text list, and up to three parallel lists with it, into the order a selection sort
 * taking the first of equal keys would give. It orders indexes with std::sort and moves every list
 * by that one permutation when all keys differ. Otherwise it runs the real selection sort and
 * repeats each swap on every list. Each helper skips a list that was not given.
 */
#include "platform/text_sort.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/text.h"

namespace vantorel {

namespace {

template <typename T>
void PadTo(std::vector<T>* list, std::size_t size) {
  // Padding only grows a list; a longer parallel list keeps its extra entries at the end, never
  // moved.
  if (list && list->size() < size) list->resize(size);
}

template <typename T>
void SwapIn(std::vector<T>* list, std::size_t a, std::size_t b) {
  if (list) std::swap((*list)[a], (*list)[b]);
}

template <typename T>
void Permute(std::vector<T>* list, const std::vector<std::size_t>& order) {
  if (!list) return;
  std::vector<T> moved;
  moved.reserve(order.size());
  for (std::size_t from : order) moved.push_back(std::move((*list)[from]));
  // Moving through a copy is needed because the order's cycles would otherwise overwrite entries
  // not yet read.
  std::move(moved.begin(), moved.end(), list->begin());
}

}  // namespace

void SortTextArray(std::vector<std::string>& texts, bool descending, bool case_sensitive,
                   std::vector<std::string>* parallel_texts, std::vector<std::int64_t>* parallel_values64,
                   std::vector<std::int32_t>* parallel_values32) {
  const std::size_t n = texts.size();
  PadTo(parallel_texts, n);
  PadTo(parallel_values64, n);
  PadTo(parallel_values32, n);
  // Padding happens before this return, so even zero or one text pads the parallel lists.
  if (n < 2) return;

  std::vector<std::string> keys;
  if (!case_sensitive) {
    keys.reserve(n);
    for (const std::string& t : texts) keys.push_back(AsciiLower(t));
  }
  const std::vector<std::string>& key = case_sensitive ? texts : keys;
  // std::string compares bytes as unsigned char, which is the byte order wanted.
  const auto before = [&](std::size_t a, std::size_t b) { return descending ? key[b] < key[a] : key[a] < key[b]; };

  // With no two equal keys every correct sort gives the selection sort's order, so sort
  // fast; only equal keys (where the selection sort's swaps decide) take the slow path.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), before);
  bool distinct = true;
  // Sorted keys that are equal sit next to each other, so comparing neighbours finds any
  // duplicate.
  for (std::size_t i = 1; i < n && distinct; ++i) distinct = key[order[i - 1]] != key[order[i]];
  if (distinct) {
    Permute(&texts, order);
    Permute(parallel_texts, order);
    Permute(parallel_values64, order);
    Permute(parallel_values32, order);
    return;
  }

  // The keys are copied so they can swap in step with the texts.
  std::vector<std::string> work_keys = key;  // swapped along with the texts
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t candidate = i;
    for (std::size_t j = i + 1; j < n; ++j) {
      // The strict comparison keeps the first of equal keys. Trace ["B","a","A"] not
      // case-sensitive: the keys are b, a, a. The first pass picks index 1 and swaps it to the
      // front, giving a, B, A. The second pass picks A, so the result is a, A, B.
      const bool comes_before = descending ? work_keys[candidate] < work_keys[j] : work_keys[j] < work_keys[candidate];
      if (comes_before) candidate = j;
    }
    std::swap(work_keys[i], work_keys[candidate]);
    std::swap(texts[i], texts[candidate]);
    SwapIn(parallel_texts, i, candidate);
    SwapIn(parallel_values64, i, candidate);
    SwapIn(parallel_values32, i, candidate);
  }
}

}  // namespace vantorel
