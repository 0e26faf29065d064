#include <gtest/gtest.h>

#include <string>

#include "skin/TvlNameIndex.h"

// Enough names to make the table grow several times: every number must
// survive the rehashing and be found again.
TEST(NameIndex, NumbersNamesInOrderAndFindsThemAfterGrowing) {
  TvlNameIndex index;
  EXPECT_EQ(index.Find("COLOR"), -1) << "an empty index finds nothing";
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(index.Add("KEY" + std::to_string(i)), i);
  EXPECT_EQ(index.Count(), 1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(index.Find("KEY" + std::to_string(i)), i);
  EXPECT_EQ(index.Add("KEY500"), 500) << "a name added again keeps its number";
  EXPECT_EQ(index.Count(), 1000);
  EXPECT_EQ(index.Find("KEY1000"), -1);
  EXPECT_EQ(index.Find("key5"), -1) << "names are compared as given";
  EXPECT_EQ(index.Add(""), 1000) << "the empty name is a name like any other";
  EXPECT_EQ(index.Find(""), 1000);
}
