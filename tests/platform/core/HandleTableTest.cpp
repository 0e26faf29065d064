/*
 * Checks that a HandleTable handle resolves only in the table that issued it and only until
 * removed. Another table's handle, zero, an invented number and a removed handle all find nothing,
 * and a refilled slot hands out a different handle.
 */
#include "platform/core/HandleTable.h"

#include <gtest/gtest.h>

namespace win {

TEST(HandleTable, StaleForeignAndMadeUpHandlesFindNothing) {
  HandleTable<int> a(1), b(2);
  auto ha = a.Add(std::make_unique<int>(7));
  auto hb = b.Add(std::make_unique<int>(8));
  ASSERT_NE(a.Get(ha), nullptr);
  EXPECT_EQ(*a.Get(ha), 7);
  EXPECT_EQ(a.Get(hb), nullptr);  // another table's handle
  EXPECT_EQ(a.Get(0), nullptr);
  EXPECT_EQ(a.Get(12345), nullptr);
  a.Remove(ha);
  EXPECT_EQ(a.Get(ha), nullptr);  // stale
  auto reused = a.Add(std::make_unique<int>(9));
  EXPECT_NE(reused, ha);  // same slot, new generation
  EXPECT_EQ(a.Get(ha), nullptr);
  EXPECT_EQ(*a.Get(reused), 9);
  EXPECT_EQ(a.Count(), 1u);
}

}  // namespace win
