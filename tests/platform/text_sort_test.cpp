#include "platform/text_sort.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

using Texts = std::vector<std::string>;

struct SortCase {
  Texts texts;
  bool descending;
  bool case_sensitive;
  Texts sorted;
};

TEST(SortTextArray, ByteOrderAndFlags) {
  const SortCase cases[] = {
      {{"b.dat", "A.dat", "a.txt"}, false, true, {"A.dat", "a.txt", "b.dat"}},  // capitals first
      {{"b.dat", "A.dat", "a.txt"}, true, true, {"b.dat", "a.txt", "A.dat"}},
      {{"b", "C", "a"}, false, false, {"a", "b", "C"}},
      {{"b", "C", "a"}, true, false, {"C", "b", "a"}},
      {{"\xE4\xB8\xAD", "z", "Z"}, false, true, {"Z", "z", "\xE4\xB8\xAD"}},  // bytes above 0x7F last
      {{}, false, true, {}},
      {{"only"}, false, true, {"only"}},
      {{"b", "a", "b", "a"}, false, true, {"a", "a", "b", "b"}},
  };
  for (auto c : cases) {
    SortTextArray(c.texts, c.descending, c.case_sensitive);
    EXPECT_EQ(c.texts, c.sorted);
  }
}

// The selection sort decides where equal texts go; the parallel lists show it.
TEST(SortTextArray, EqualTextsFollowTheSelectionSort) {
  Texts texts{"B", "a", "b", "A"};
  Texts tags{"0", "1", "2", "3"};
  std::vector<std::int64_t> wide{10, 11, 12, 13};
  std::vector<std::int32_t> narrow{20, 21};  // shorter: padded with zeros first
  SortTextArray(texts, false, false, &tags, &wide, &narrow);
  // i=0: first smallest is "a"(1) -> swap 0,1: a B b A; i=1: "A"(3) -> swap 1,3: a A b B;
  // i=2: "b"(2) stays; result a A b B.
  EXPECT_EQ(texts, (Texts{"a", "A", "b", "B"}));
  EXPECT_EQ(tags, (Texts{"1", "3", "2", "0"}));
  EXPECT_EQ(wide, (std::vector<std::int64_t>{11, 13, 12, 10}));
  EXPECT_EQ(narrow, (std::vector<std::int32_t>{21, 0, 0, 20}));
}

TEST(SortTextArray, ParallelListsFollowDistinctTexts) {
  Texts texts{"c", "a", "b"};
  Texts tags{"C", "A"};
  SortTextArray(texts, true, true, &tags);
  EXPECT_EQ(texts, (Texts{"c", "b", "a"}));
  EXPECT_EQ(tags, (Texts{"C", "", "A"}));
}

}  // namespace
}  // namespace vantorel
