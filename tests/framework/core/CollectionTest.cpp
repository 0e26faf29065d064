/*
 * Tests a collection of owned items whose counting subclass tallies each change report through its
 * Update override, so a test can check both the items and how many reports a change produced.
 * TNamedItem copies its two fields in Assign and otherwise defers to the base, and the last test
 * relies on that base refusing to copy plain items.
 */
#include "framework/core/TCollection.h"

#include <gtest/gtest.h>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"

namespace {

class TNamedItem : public TCollectionItem {
  UG_CLASS(TNamedItem, TCollectionItem)
  using TCollectionItem::TCollectionItem;
  std::string Text;
  int Value = 0;
  // Copies only from another TNamedItem; any other source goes to the base Assign.
  void Assign(TPersistent* source) override {
    if (auto* other = dynamic_cast<TNamedItem*>(source)) {
      Text = other->Text;
      Value = other->Value;
      return;
    }
    TCollectionItem::Assign(source);
  }
};

class TCountingCollection : public TCollection {
  UG_CLASS(TCountingCollection, TCollection)
  TCountingCollection() : TCollection(TNamedItem::StaticClass()) {}
  int Updates = 0;

 protected:
  // The item argument is ignored, so each report counts once whatever it concerns.
  void Update(TCollectionItem*) override { ++Updates; }
};

}  // namespace

UG_IMPLEMENT_CLASS(TNamedItem)
void TNamedItem::Publish(TClassBuilder<TNamedItem>&) {}
UG_IMPLEMENT_CLASS(TCountingCollection)
void TCountingCollection::Publish(TClassBuilder<TCountingCollection>&) {}

TEST(Collection, AssignReplacesTheItemsWithCopies) {
  TCountingCollection source, dest;
  for (int i = 0; i < 3; ++i) {
    auto* item = source.AddItem<TNamedItem>();
    item->Text = "item" + std::to_string(i);
    item->Value = i * 10;
  }
  dest.AddItem<TNamedItem>()->Text = "old";
  // Reset after the setup Add so that only reports caused by Assign are counted.
  dest.Updates = 0;
  dest.Assign(&source);
  ASSERT_EQ(dest.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    // Different pointers: Assign makes new items rather than sharing the source's.
    EXPECT_NE(dest.Items(i), source.Items(i));
    EXPECT_EQ(dest.ItemAs<TNamedItem>(i)->Text, "item" + std::to_string(i));
    EXPECT_EQ(dest.ItemAs<TNamedItem>(i)->Value, i * 10);
    EXPECT_EQ(dest.Items(i)->Collection(), &dest);
  }
  EXPECT_EQ(dest.Updates, 1);  // one report for the whole assignment
  EXPECT_EQ(source.Count(), 3);
}

TEST(Collection, ItemsKnowTheirPlaceAndLeaveWhenFreed) {
  TCountingCollection c;
  auto* a = c.AddItem<TNamedItem>();
  auto* b = c.AddItem<TNamedItem>();
  // Insert(0) shifts the existing items up, so a moves from index 0 to 1.
  TCollectionItem* inserted = c.Insert(0);
  EXPECT_EQ(inserted->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(c.FindItemID(b->ID()), b);
  EXPECT_NE(a->ID(), b->ID());
  // Deleting an item directly takes it out of its collection: the count goes from 3 to 2 and b
  // moves from index 2 to 1.
  delete a;
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(b->Index(), 1);
  b->SetIndex(0);
  EXPECT_EQ(c.Items(0), b);
  c.Delete(0);
  EXPECT_EQ(c.Count(), 1);
  try {
    c.Items(5);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, BeginUpdateHoldsChangeReportsUntilTheEnd) {
  TCountingCollection c;
  c.BeginUpdate();
  c.Add();
  c.Add();
  EXPECT_EQ(c.Updates, 0);
  // Adds made while updating send no report; EndUpdate then sends a single one for both.
  c.EndUpdate();
  EXPECT_EQ(c.Updates, 1);
  c.Add();
  EXPECT_EQ(c.Updates, 2);
}

TEST(Collection, ItemsWithoutAssignRefuseToBeCopied) {
  TCollection plain(TCollectionItem::StaticClass()), other(TCollectionItem::StaticClass());
  plain.Add();
  EXPECT_THROW(other.Assign(&plain), EConvertError);
}
