#pragma once
// The sort shared by the open dialog and the folder search.
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

// Sorts `texts` in place by byte order (ASCII letters folded to lower case first when not
// case-sensitive), ascending unless `descending`. Gives exactly the order of a selection
// sort that takes the first of equal texts and swaps it into place, so equal texts and the
// parallel lists end up where that sort puts them. Each parallel list given gets the same
// swaps; one shorter than `texts` is first padded with empty texts or zeros.
void SortTextArray(std::vector<std::string>& texts, bool descending = false, bool case_sensitive = true,
                   std::vector<std::string>* parallel_texts = nullptr,
                   std::vector<std::int64_t>* parallel_values64 = nullptr,
                   std::vector<std::int32_t>* parallel_values32 = nullptr);

}  // namespace vantorel
