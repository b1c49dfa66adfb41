/*
 * Checks how the shop builds its items from the row table and the save, and how bus messages
 * unlock them. The fixture fills the static RefShop table with a row of each unlock type, and a
 * test then calls Init, which joins those rows with the stored flags. From there the tests drive
 * the manager through Send and read the outcome from the recorded messages, the save keys and the
 * items. Stored flags have to be set before Init.
 */
#include "managers/ShopMgr.h"
#include "save/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"

namespace {
// The ids a message carried, in order.
class ShopMgrTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AddRow(1, UnLockType::None, 0);
        AddRow(2, UnLockType::Gold, 500);
        AddRow(3, UnLockType::Task, 7);
    }
    void TearDown() override {
        // The table is static and outlives the test; emplace keeps an existing id, so leftover
        // rows would win over the ones the next SetUp adds.
        RefShop::cacheMap.clear();
        EngineFixture::TearDown();
    }
    static void AddRow(int id, UnLockType type, int param) {
        RefShop row;
        row.ItemId = id;
        row.UnLockType = type;
        row.Param = param;
        RefShop::cacheMap.emplace(id, row);
    }
};

TEST_F(ShopMgrTest, BuildsOneItemPerRowWithWhatTheStoreHolds) {
    LocalSave::SetBool("UnLockItemId2", true);
    ShopMgr::Instance().Init();
    const auto& items = ShopMgr::Instance().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].isUnLock);
    EXPECT_TRUE(items[1].isUnLock);
    // An item stored as unlocked, with no NewItemId key beside it, does not count as new.
    EXPECT_FALSE(items[1].isNew);
    EXPECT_EQ(items[2].ref.Param, 7);
}

TEST_F(ShopMgrTest, UnlocksOnRequestAndOnItsTask) {
    ShopMgr::Instance().Init();
    BusRecorder unlocked({SendType::UnLockItemSuccess});
    Send::SendMsg(SendType::TryUnLockItem, {2});
    Send::SendMsg(SendType::TryUnLockItem, {2});  // already unlocked: no second message
    // A finished task unlocks the row whose Param equals the task id: 6 matches none, 7 matches
    // item 3.
    Send::SendMsg(SendType::TaskComplete, {6});
    Send::SendMsg(SendType::TaskComplete, {7});
    EXPECT_EQ(unlocked.Firsts<int>(SendType::UnLockItemSuccess), (std::vector<int>{2, 3}));
    EXPECT_TRUE(LocalSave::GetBool("UnLockItemId3", false));
    EXPECT_TRUE(LocalSave::GetBool("NewItemId3", false));
    EXPECT_FALSE(LocalSave::GetBool("UnLockItemId1", false));
    EXPECT_TRUE(ShopMgr::Instance().GetItem(3)->isNew);
}

TEST_F(ShopMgrTest, IgnoresRequestsItCannotRead) {
    ShopMgr::Instance().Init();
    LogCapture log;
    // Item 2 exists, but its id comes as text, so the message is refused before any lookup; an int
    // id without a row gets a different warning.
    Send::SendMsg(SendType::TryUnLockItem, {std::string("2")});
    Send::SendMsg(SendType::TryUnLockItem);
    Send::SendMsg(SendType::TryUnLockItem, {9});
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{
                                                "ShopMgr: TryUnLockItem without an int id is ignored",
                                                "ShopMgr: TryUnLockItem without an int id is ignored",
                                                "ShopMgr: no shop item 9 to unlock",
                                            }));
    EXPECT_FALSE(ShopMgr::Instance().GetItem(2)->isUnLock);
}
}  // namespace
