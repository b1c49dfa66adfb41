/*
 * Pins down how a model creates, hands out, tracks and recycles its items. GetInfo returns a free
 * item or makes one with the next serial in its key, the item's SetData takes it out of the free
 * ones, and AddInfo lists it as in use; ClearData and RemoveInfo undo those two steps. The model
 * keeps released items, so the tests compare pointers to tell reuse from creation.
 */
#include <gtest/gtest.h>

#include "Orvel/items/MainInfo.h"

namespace {
using namespace Orvel;

// An item that counts its ClearData calls and carries a value, as a car does.
class CountingItem : public ItemInfo {
public:
    // -1 stands for no level: it is the starting value, and ClearData puts it back.
    int level = -1;
    int clears = 0;
    using ItemInfo::SetData;
    // Hides the base SetData by name, which is why the using declaration above is needed to keep
    // the call without arguments available.
    void SetData(int lv) {
        level = lv;
        ItemInfo::SetData();
    }
    void ClearData() override {
        ++clears;
        level = -1;
        ItemInfo::ClearData();
    }
};

class Cars : public MainInfo<CountingItem> {
public:
    CountingItem* Take(int level) {
        CountingItem* item = GetInfo();
        item->SetData(level);
        AddInfo(item);
        return item;
    }
    void Release(CountingItem* item) {
        item->ClearData();
        RemoveInfo(item);
    }
};

TEST(MainInfo, AFreshModelCreatesItemsKeyedBySerial) {
    MainInfo<ItemInfo> model;
    ItemInfo* first = model.GetInfo();
    EXPECT_EQ(first->SaveKey, "Main_0");
    EXPECT_EQ(first->mainInfo, &model);
    EXPECT_EQ(first->itemState, ItemState::None);
    EXPECT_EQ(model.SID(), 1);
    EXPECT_TRUE(model.ItemInfos().empty()) << "GetInfo alone does not take the item into use";
    // Until it is taken into use, the same free item keeps coming back.
    EXPECT_EQ(model.GetInfo(), first);
    // AddInfo is not called here, yet the next GetInfo makes a second item: what counts as free
    // depends on the item's state, not on the in-use list.
    first->SetData();
    EXPECT_EQ(model.GetInfo()->SaveKey, "Main_1");
    EXPECT_EQ(model.SID(), 2);
}

TEST(MainInfo, AReleasedItemIsHandedOutAgainBeforeANewOne) {
    Cars cars;
    CountingItem* a = cars.Take(3);
    CountingItem* b = cars.Take(4);
    cars.Release(a);
    EXPECT_EQ(cars.ItemInfos(), std::vector<CountingItem*>{b});
    CountingItem* again = cars.Take(5);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->level, 5);
    EXPECT_EQ(cars.SID(), 2);
    EXPECT_EQ(cars.TotalItemInfos().size(), 2u);
    EXPECT_EQ((std::vector<CountingItem*>{b, a}), cars.ItemInfos()) << "AddInfo appends";
}

TEST(MainInfo, AddAndRemoveKeepEachItemAtMostOnce) {
    Cars cars;
    CountingItem* a = cars.Take(0);
    CountingItem* loose = cars.GetInfo();
    // a is already listed, so this second add must leave one entry. loose was not added, so
    // removing it must leave the list as it is.
    cars.AddInfo(a);
    EXPECT_EQ(cars.ItemInfos().size(), 1u);
    cars.RemoveInfo(loose);
    EXPECT_EQ(cars.ItemInfos(), std::vector<CountingItem*>{a});
}

TEST(MainInfo, ClearFreesEveryItemInUseOnceAndKeepsThemForReuse) {
    Cars cars;
    for (int lv = 0; lv < 3; ++lv) cars.Take(lv);
    CountingItem* idle = cars.GetInfo();  // the fourth item, never in use
    cars.Clear();
    EXPECT_TRUE(cars.ItemInfos().empty());
    ASSERT_EQ(cars.TotalItemInfos().size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cars.TotalItemInfos()[i]->clears, 1) << i;
        EXPECT_EQ(cars.TotalItemInfos()[i]->itemState, ItemState::None) << i;
    }
    EXPECT_EQ(idle->clears, 0);
    // The search for a free item runs in creation order, so the first item made comes back
    // although all four are free.
    EXPECT_EQ(cars.Take(9), cars.TotalItemInfos()[0].get());
}

TEST(MainInfo, SerialWrapsToZeroAtTheLargestInt) {
    MainInfo<ItemInfo> model;
    model.set_SID(2147483647);
    EXPECT_EQ(model.SID(), 0);
    // One below the limit is kept. The key takes the serial before the increment, so it ends in
    // 2147483646, and the increment then reaches the limit and gives 0.
    model.set_SID(2147483646);
    EXPECT_EQ(model.SID(), 2147483646);
    EXPECT_EQ(model.GetInfo()->SaveKey, "Main_2147483646");
    EXPECT_EQ(model.SID(), 0) << "the increment past the last serial wraps";
}

TEST(MainInfo, SubclassKeysAndItemTypesAreItsOwn) {
    class Roads : public MainInfo<ItemInfo> {
    public:
        std::string SaveKey() const override { return "RoadMain"; }
    } roads;
    EXPECT_EQ(roads.GetInfo()->SaveKey, "RoadMain_0");
}

TEST(MainInfoIndex, RefreshIndexNumbersTheItemsInUseByPosition) {
    MainInfoIndex<ItemInfoIndex> model;
    std::vector<ItemInfoIndex*> items;
    for (int i = 0; i < 4; ++i) {
        ItemInfoIndex* item = model.GetInfo();
        item->SetData();
        // A value RefreshIndex would not assign to four items, so an untouched index can be told
        // from a renumbered one.
        item->Index = 99;
        model.AddInfo(item);
        items.push_back(item);
    }
    items[1]->ClearData();
    model.RemoveInfo(items[1]);
    // Positions close up over the removed item: items 0, 2 and 3 get 0, 1 and 2.
    model.RefreshIndex();
    EXPECT_EQ(items[0]->Index, 0);
    EXPECT_EQ(items[2]->Index, 1);
    EXPECT_EQ(items[3]->Index, 2);
    EXPECT_EQ(items[1]->Index, 99) << "a free item keeps its last index";
}

}  // namespace
