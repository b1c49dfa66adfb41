/*
 * Opens the map window on a booted game and compares what its three entries show before and after
 * a tap. Boot sets the starting money, and locks that should already be open are saved before it.
 * Buying and travelling are separate steps: a first tap pays for a map, and a tap on an owned one
 * moves the mark at once and the level later.
 */
#include "dragons/DragonFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MapWindow.h"

namespace {
class MapWindowTest : public DragonFixture {
protected:
    static MapWindow& Open() {
        WindowMgr::Instance().OpenWindow<MapWindow>();
        return *MapWindow::Instance();
    }
    // What an entry shows: mark, grey, enabled, price text ("" when hidden), go.
    struct Face {
        bool mark, grey, enabled;
        std::string price;
        bool go;
        bool operator==(const Face&) const = default;
    };
    // A hidden price is reported as "", so text left over in an inactive node cannot affect the
    // comparison.
    static Face FaceOf(const MapItem& item) {
        return {item.transIcon_on->activeSelf(), item.transGray->activeSelf(), item.btn->IsInteractable(),
                item.txt->node()->activeSelf() ? item.txt->text() : "", item.transTextGo->activeSelf()};
    }
};

TEST_F(MapWindowTest, AFreshGameMarksMapZeroAndGreysThePricesOfTheOthers) {
    Boot(65);
    MapWindow& w = Open();
    ASSERT_EQ(w.mapItems.size(), 3u);
    EXPECT_EQ(FaceOf(*w.mapItems[0]), (Face{true, false, true, "", false}));
    EXPECT_EQ(FaceOf(*w.mapItems[1]), (Face{false, true, false, "8M", false}));
    EXPECT_EQ(FaceOf(*w.mapItems[2]), (Face{false, true, false, "400B", false}));
}

TEST_F(MapWindowTest, BuyingSpendsThePriceAndOffersGoWithoutTravelling) {
    // Exactly the price of map 1, which makes the entry tappable and leaves 0 after buying.
    Boot(8000000);
    MapWindow& w = Open();
    EXPECT_EQ(FaceOf(*w.mapItems[1]), (Face{false, false, true, "8M", false}));
    w.mapItems[1]->btn->onClick().Invoke();
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 0);
    // The stored value 0 means unlocked. The default of -1 tells it apart from a key that was
    // never written.
    EXPECT_EQ(LocalSave::GetInt("LOCK1", -1), 0);
    EXPECT_EQ(FaceOf(*w.mapItems[1]), (Face{false, false, true, "", true}));
    // Longer than the 1.125 s a journey needs in the next test, so one started by mistake would
    // show in the level.
    Seconds(2);
    EXPECT_EQ(CurrencyMgr::Instance().Level(), 0);
    w.mapItems[0]->btn->onClick().Invoke();
    Seconds(2);
    EXPECT_EQ(CurrencyMgr::Instance().Level(), 0) << "the current map's entry only refreshes";
}

TEST_F(MapWindowTest, GoingMovesTheMarkAtOnceAndTheMapBehindTheCover) {
    // Saved before Boot, so map 2 counts as bought and its tap travels without paying.
    LocalSave::SetBool("LOCK2", false);
    Boot(65);
    MapWindow& w = Open();
    w.mapItems[2]->btn->onClick().Invoke();
    EXPECT_EQ(FaceOf(*w.mapItems[2]), (Face{true, false, true, "", false}));
    EXPECT_EQ(FaceOf(*w.mapItems[0]), (Face{false, false, true, "", true}));
    EXPECT_EQ(CurrencyMgr::Instance().Level(), 0);
    Seconds(1.125f);
    EXPECT_EQ(CurrencyMgr::Instance().Level(), 2);
}
}  // namespace
