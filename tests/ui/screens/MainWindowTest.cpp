/*
 * Boots the game's first scene and checks what the main window shows and does: the bottom buttons,
 * the income line, the coin's pulse, the dragon arrow and the VIP car. Tests put money and levels
 * straight into the economy singletons and then read the window's nodes. Whatever the game reads
 * at its start, such as the tutorial step, has to be in the preference store before Boot loads the
 * scene. Tests that loop over boots call SetUp again for each case.
 */
#include "economy/CurrencyMgr.h"
#include "economy/DragonsInfo.h"
#include "economy/InfoMainMgr.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/ads/AdNetwork.h"
#include "platform/input/Input.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "tutorial/TutorialMgr.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/ZetMsgTipWindow.h"

namespace {
// The game as it starts, with the tutorial over unless a test says otherwise.
class MainWindowTest : public EngineFixture {
protected:
    // The step is stored before the scene loads, because the tutorial takes it up at the start.
    // One frame then lets the new scene settle before the window is fetched.
    void Boot(int tutorialStep = 4) {
        PreferenceStore::Current().SetInt("TutorialID", tutorialStep);
        LoadFirstScene();
        Frames(1);
        window = MainWindow::Instance();
        ASSERT_NE(window, nullptr);
    }
    // Adds the difference to the present amount, so the change takes the same path as a gain or a
    // payment in the game.
    static void SetMoney(double money) { CurrencyMgr::Instance().AddMoney(money - CurrencyMgr::Instance().Money()); }
    ContentView& Button(BottomCdt cdt) const { return *window->bottomProxy->Dic.at(cdt); }
    // A null node counts as hidden, and so does an active node under an inactive parent.
    static bool Shown(const Node* node) { return node && node->activeInHierarchy(); }
    // shown, enabled, grey, price text shown, max, ad offer, arrow
    std::string Look(BottomCdt cdt) const {
        // Packs seven flags into one string, so a failed case shows the whole state at once.
        // "1101001" reads as shown, enabled, not grey, price visible, not at the maximum, no ad
        // offer, arrow visible.
        const ContentView& v = Button(cdt);
        std::string look;
        for (bool flag : {Shown(v.ObjGo.get()), v.btn->enabled(), Shown(v.transGrey.get()), Shown(v.txtCoin->node()),
                          Shown(v.transMax.get()), Shown(v.btnFree->node()), Shown(v.transTips.get())})
            look += flag ? '1' : '0';
        return look;
    }

    MainWindow* window = nullptr;
};

TEST_F(MainWindowTest, EachButtonShowsItsPriceAndWhetherItCanBeBought) {
    Boot();
    InfoMainMgr::Instance().Track(BottomCdt::AddRoute)->set_Level(6);  // the first railway's last excavator
    const struct {
        double money;
        BottomCdt cdt;
        const char* look;
    } cases[] = {
        {20, BottomCdt::MineCar, "1101001"},     // exactly the price
        {19, BottomCdt::MineCar, "1011010"},     // one short: grey, and the ad offers it
        {19, BottomCdt::Railway, "1011000"},     // the railway has no ad offer
        {1e12, BottomCdt::AddRoute, "1010100"},  // at the maximum, whatever the money
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.cdt));
        SetMoney(c.money);
        EXPECT_EQ(Look(c.cdt), c.look) << c.money;
    }
    SetMoney(20);
    EXPECT_EQ(Button(BottomCdt::MineCar).txtCoin->text(), "20");
    EXPECT_EQ(Button(BottomCdt::Railway).txtCoin->text(), "10K");
}

TEST_F(MainWindowTest, TheTutorialShowsOnlyTheButtonsOfItsStepAndNoAdOffer) {
    const struct {
        int step;
        const char* shown;
        bool ads;
    } cases[] = {
        {0, "1000", false}, {1, "1010", false}, {2, "1010", false}, {3, "1110", false}, {4, "1111", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        SetUp();
        // With no money no button can be paid for, which is when an ad offer would appear. Its
        // absence in steps 0 to 3 is then due to the tutorial.
        PreferenceStore::Current().SetString("MONEY", "0");
        Boot(c.step);
        std::string shown;
        bool ads = false;
        for (int k = 0; k < kBottomCdtCount; ++k) {
            // One digit for each button in enum order: "1010" means that the first and the third
            // are shown.
            shown += Shown(Button(static_cast<BottomCdt>(k)).ObjGo.get()) ? '1' : '0';
            ads = ads || Shown(Button(static_cast<BottomCdt>(k)).btnFree->node());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ads, c.ads);
    }
}

TEST_F(MainWindowTest, ATapOnACoveredButtonSpendsNothingAndATapDuringAShowIsIgnored) {
    Boot();
    SetMoney(10);
    const RectTransform* rect = Button(BottomCdt::MineCar).ObjGo->GetComponent<RectTransform>();
    const glm::vec2 centre = rect->screenRect()->center();
    // Goes through real pointer input, so the grey cover gets the tap. The direct OnClick calls
    // further down would pass it by.
    Input::FeedMouseMove(centre);
    Input::FeedMouseButton(0, true);
    Frames(1);
    Input::FeedMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 10);
    EXPECT_EQ(InfoMainMgr::Instance().Track(BottomCdt::MineCar)->Level(), 0);

    SetMoney(100);
    // Money is ample now, so only this flag can stop the purchase. The same call after it is
    // cleared buys for 20 and leaves 80.
    MinecarMgr::Instance().isMerge = true;
    Button(BottomCdt::MineCar).OnClick();
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 100);
    MinecarMgr::Instance().isMerge = false;
    Button(BottomCdt::MineCar).OnClick();
    EXPECT_EQ(CurrencyMgr::Instance().Money(), 80);
    EXPECT_EQ(InfoMainMgr::Instance().Track(BottomCdt::MineCar)->Level(), 1);
}

TEST_F(MainWindowTest, TheIncomeCountsEveryExcavatorAndTheDoubleMoney) {
    Boot();
    MinecarMgr::Instance().minecarInfo->secondIncome = 12.5;
    // Level 2 stands for three excavators, the first one being there from the start: 12.5 x 3 x 2
    // for the double money gives 75.00.
    InfoMainMgr::Instance().Track(BottomCdt::AddRoute)->set_Level(2);
    CurrencyMgr::Instance().DoubleGold = 2;
    window->ShowMoney();
    EXPECT_EQ(window->txtIncome->text(), "$75.00 / sec");
    EXPECT_EQ(window->txtMoney->text(), "65");
}

TEST_F(MainWindowTest, GainsInOneFrameGiveOnePulseOfHalfASecond) {
    Boot();
    Node* coin = window->ImgMoney->node();
    // Ten messages arrive before any frame runs. The coin must still peak at 1.5 after 15 frames
    // and be back at 1 after 30, as with a single message.
    for (int i = 0; i < 10; ++i) Send::SendMsg(SendType::MoneyAdd);
    Frames(15);  // the first half: up to 1.5
    EXPECT_NEAR(coin->localScale().x, 1.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(coin->localScale().x, 1.0f, 1e-4f);
    // The tween's handle is checked one frame after its end, when it must have been let go.
    Frames(1);
    EXPECT_FALSE(window->twMoney);
}

TEST_F(MainWindowTest, TheDragonArrowShowsWhenTheNextStepIsAffordable) {
    Boot();
    DragonsInfo& dragon = *InfoMainMgr::Instance().dragonsInfo;
    // The price is read from the game, so the cases sit exactly on the limit and one below it
    // whatever the table says.
    const double hatch = dragon.GetDragonLockMoney();
    const struct {
        int level;
        double money;
        bool shown;
    } cases[] = {
        {0, hatch, true},
        {0, hatch - 1, false},
        {dragon.LvMax, 1e15, false},
    };
    for (const auto& c : cases) {
        dragon.set_Level(c.level);
        SetMoney(c.money);
        // No frame runs after the money changes, so the arrow has to be updated within the change
        // itself.
        EXPECT_EQ(window->transDragonTip->activeSelf(), c.shown) << c.level << " " << c.money;
    }
}

TEST_F(MainWindowTest, TheVipCarWithNoAdReadySaysSo) {
    Boot();
    AdNetwork::Current().SetFill(false);
    // With no ad to show, the click opens the tip window. The button stays visible, so the player
    // can try again later.
    window->OnBtnUpCarClick();
    EXPECT_EQ(ZetMsgTipWindow::Instance()->txtTitle->text(), "Please wait, AD not ready");
    EXPECT_TRUE(ZetMsgTipWindow::Instance()->hasOpen);
    EXPECT_TRUE(window->btnUpCar->node()->activeSelf());
}
}  // namespace
