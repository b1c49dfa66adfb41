/*
 * Checks the message bus: who hears a message, in what order, and what happens when listeners
 * leave or are freed during a dispatch. Most tests register Recorders on a private TestBus, send
 * through Dispatch and compare the shared calls list with the expected order; a few go through the
 * static Send interface instead. Listeners sit in two tables, broadcast and view, and the view
 * table can be held and released. Destroying the singletons after each test keeps registrations
 * from reaching the next one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Send.h"
#include "platform/services/Log.h"

namespace {
// A bus of its own per test, keyed like the game's.
struct TestBus : BaseSend<SendType, TestBus> {};

struct Recorder : Lifetime {
    Recorder(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onCall = {};
    void Handle(const Args&) {
        // The name is logged before onCall runs, so anything a nested send records comes after the
        // listener that caused it.
        log->push_back(name);
        if (onCall) onCall();
    }
    void Other(const Args&) { log->push_back(name + ".Other"); }
};

// A listener whose life the bus can watch, as every node, component and
// singleton has.
struct Watched : Lifetime {
    std::vector<std::string>* log;
    void Handle(const Args&) { log->push_back("watched"); }
};

class SendTest : public ::testing::Test {
protected:
    void TearDown() override { ISingleton::DestroyAll(); }
    // Bound anew for each test, since gtest builds a fresh fixture object per test and TearDown
    // has destroyed the previous bus by then.
    TestBus& bus = TestBus::Instance();
    std::vector<std::string> calls;
    void Register(SendType t, Recorder& r) { bus.BaseRegisterMsg(t, Listener(&r, &Recorder::Handle)); }
    // Builds a new Listener instead of keeping the registered one; removal works because listeners
    // compare equal by object and method.
    void Unregister(SendType t, Recorder& r) { bus.BaseUnregisterMsg(t, Listener(&r, &Recorder::Handle)); }
    std::vector<std::string> Dispatch(SendType t) {
        // Clearing first makes the result cover this dispatch alone. A listener that sends from
        // within a dispatch must therefore call the bus directly, or it would wipe the names
        // recorded so far.
        calls.clear();
        bus.BaseSendMsg(t, NoArgs());
        return calls;
    }
};

TEST_F(SendTest, ListenersRunInRegistrationOrderAndReRegisteringMovesToTheEnd) {
    Recorder a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    Register(SendType::MoneyChange, a);
    Register(SendType::MoneyChange, b);
    Register(SendType::MoneyChange, c);
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"a", "b", "c"}));
    Unregister(SendType::MoneyChange, a);
    Register(SendType::MoneyChange, a);
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(SendTest, IdentityIsObjectAndMethod) {
    Recorder a{"a", &calls}, b{"b", &calls};
    EXPECT_EQ(Listener(&a, &Recorder::Handle), Listener(&a, &Recorder::Handle));
    EXPECT_FALSE(Listener(&a, &Recorder::Handle) == Listener(&b, &Recorder::Handle));
    EXPECT_FALSE(Listener(&a, &Recorder::Handle) == Listener(&a, &Recorder::Other));

    Register(SendType::MoneyAdd, a);
    Register(SendType::MoneyAdd, a);  // a fresh listener for the same pair is ignored
    bus.BaseRegisterMsg(SendType::MoneyAdd, Listener(&a, &Recorder::Other));
    EXPECT_EQ(Dispatch(SendType::MoneyAdd), (std::vector<std::string>{"a", "a.Other"}));
    Unregister(SendType::MoneyAdd, a);  // a freshly built listener removes the registered one
    EXPECT_EQ(Dispatch(SendType::MoneyAdd), (std::vector<std::string>{"a.Other"}));
}

TEST_F(SendTest, DispatchWalksASnapshotTakenBeforeAnyListenerRuns) {
    Recorder self{"self", &calls}, late{"late", &calls}, next{"next", &calls};
    // On the first dispatch the snapshot is self, next. While it is walked the live list becomes
    // next, late, so late is first heard on the second dispatch, where self no longer takes part.
    self.onCall = [&] {
        Unregister(SendType::MoneyChange, self);
        Register(SendType::MoneyChange, late);
    };
    Register(SendType::MoneyChange, self);
    Register(SendType::MoneyChange, next);
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"self", "next"}));
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"next", "late"}));
}

TEST_F(SendTest, AListenerUnregisteredDuringADispatchIsStillCalledByIt) {
    Recorder first{"first", &calls}, second{"second", &calls};
    // The first dispatch already holds second in its snapshot, so the removal shows only in the
    // dispatch after it. A listener must cope with one more call after it has been unregistered,
    // as long as its object is alive.
    first.onCall = [&] { Unregister(SendType::MoneyChange, second); };
    Register(SendType::MoneyChange, first);
    Register(SendType::MoneyChange, second);
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"first"}));
}

TEST_F(SendTest, AListenerOfAFreedObjectIsSkippedAndDroppedWithOneWarning) {
    // The empty braces initialise the Lifetime base; &calls then goes to log. One object dies
    // before the dispatch and the other while the snapshot is being walked, so liveness has to be
    // checked just before each call, not when the snapshot is taken.
    auto freedBefore = std::make_unique<Watched>(Watched{{}, &calls});
    auto freedDuring = std::make_unique<Watched>(Watched{{}, &calls});
    Recorder freer{"freer", &calls}, kept{"kept", &calls};
    freer.onCall = [&] { freedDuring.reset(); };
    bus.BaseRegisterMsg(SendType::MoneyChange, Listener(freedBefore.get(), &Watched::Handle));
    Register(SendType::MoneyChange, freer);
    bus.BaseRegisterMsg(SendType::MoneyChange, Listener(freedDuring.get(), &Watched::Handle));
    Register(SendType::MoneyChange, kept);
    freedBefore.reset();

    LogCapture log;
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"freer", "kept"}));
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"freer", "kept"}));
    const std::string dropped = "Send: dropped a listener of a freed Watched, which was never removed";
    // Two warnings for two freed listeners, both from the first dispatch. The second dispatch adds
    // none, because the dead entries were removed from the table, leaving freer and kept.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{dropped, dropped}));
    EXPECT_EQ(bus.broadcastTable[SendType::MoneyChange].Count(), 2);
}

// One list unregisters a class's listeners from both tables, and one left to
// the subscriptions' destructor goes with them, even after the bus has gone.
TEST_F(SendTest, SubscriptionsUnregisterFromBothTablesInOneCall) {
    Recorder model{"model", &calls}, view{"view", &calls}, other{"other", &calls};
    Subscriptions subscriptions;
    bus.BaseRegisterMsg(SendType::MoneyChange, Listener(&model, &Recorder::Handle), subscriptions);
    bus.BaseRegisterMsg(SendType::MoneyAdd, Listener(&model, &Recorder::Handle), subscriptions);
    bus.BaseRegisterView(SendType::MoneyChange, Listener(&view, &Recorder::Handle), subscriptions);
    Register(SendType::MoneyChange, other);
    // view was registered before other but is heard last: the broadcast table is sent in full
    // before the view table.
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"model", "other", "view"}));

    // other was registered without a subscriptions list, so it is the one listener that stays.
    subscriptions.RemoveAll();
    EXPECT_EQ(Dispatch(SendType::MoneyChange), std::vector<std::string>{"other"});
    EXPECT_EQ(Dispatch(SendType::MoneyAdd), std::vector<std::string>{});

    {
        Subscriptions scoped;
        Send::RegisterView(SendType::MoneyChange, Listener(&view, &Recorder::Handle), scoped);
        Send::RegisterMsg(SendType::MoneyAdd, Listener(&model, &Recorder::Handle), scoped);
        Send::SendMsg(SendType::MoneyAdd);
        // The preceding Dispatch left calls empty, so this is the single name from SendMsg; view
        // listens to MoneyChange and stays silent.
        EXPECT_EQ(calls, std::vector<std::string>{"model"});
        ISingleton::DestroyAll();  // the bus goes first, as at exit
        EXPECT_FALSE(Send::HasInstance());
    }
    // scoped was destroyed after the bus. Had its destructor gone through Instance(), it would
    // have created a new bus just to unregister from it.
    EXPECT_FALSE(Send::HasInstance()) << "leaving a bus that has gone makes no new one";
}

TEST_F(SendTest, ALambdaListenerEqualsOnlyItsCopies) {
    // A lambda has no object and method to compare, so equality comes from being a copy of the
    // same BroadcastCallBack. Whoever wants to unregister one must keep it, as this variable does;
    // building it again from the same code gives a different listener.
    const BroadcastCallBack lambda([&](const Args&) { calls.push_back("lambda"); });
    bus.BaseRegisterMsg(SendType::MoneyAdd, lambda);
    bus.BaseRegisterMsg(SendType::MoneyAdd, lambda);
    bus.BaseRegisterMsg(SendType::MoneyAdd, BroadcastCallBack([&](const Args&) { calls.push_back("other"); }));
    EXPECT_EQ(Dispatch(SendType::MoneyAdd), (std::vector<std::string>{"lambda", "other"}));
    bus.BaseUnregisterMsg(SendType::MoneyAdd, lambda);
    EXPECT_EQ(Dispatch(SendType::MoneyAdd), (std::vector<std::string>{"other"}));
}

TEST_F(SendTest, NestedSendsRunDepthFirst) {
    Recorder outer1{"outer1", &calls}, outer2{"outer2", &calls}, inner1{"inner1", &calls}, inner2{"inner2", &calls};
    // Sends on the bus itself because Dispatch would clear calls. The inner send finishes before
    // the outer walk goes on, which puts inner1 and inner2 between outer1 and outer2.
    outer1.onCall = [&] { bus.BaseSendMsg(SendType::LevelInfoChange, NoArgs()); };
    Register(SendType::LevelInfoChangeBefore, outer1);
    Register(SendType::LevelInfoChangeBefore, outer2);
    Register(SendType::LevelInfoChange, inner1);
    Register(SendType::LevelInfoChange, inner2);
    EXPECT_EQ(Dispatch(SendType::LevelInfoChangeBefore),
              (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
}

TEST_F(SendTest, UnknownKindsAndListenersAreNoOps) {
    Recorder a{"a", &calls};
    EXPECT_EQ(Dispatch(SendType::MinecarItemInfoShow), std::vector<std::string>{});
    // Removing from a kind that has no list yet must neither fail nor need a check by the caller.
    Unregister(SendType::MinecarItemInfoShow, a);
    Register(SendType::MoneyAdd, a);
    Unregister(SendType::MoneyAdd, a);
    EXPECT_EQ(Dispatch(SendType::MoneyAdd), std::vector<std::string>{});
    EXPECT_TRUE(bus.broadcastTable.contains(SendType::MoneyAdd)) << "lists stay once created";
}

TEST_F(SendTest, ThePayloadReachesEveryListener) {
    struct Reader : Lifetime {
        int seen = 0;
        // any_cast<int> throws unless the first item holds exactly an int, so sender and listener
        // must agree on the payload's type.
        void Read(const Args& objs) { seen = std::any_cast<int>(objs.at(0)); }
    } r1, r2;
    Send::RegisterMsg(SendType::DragonIndex, Listener(&r1, &Reader::Read));
    Send::RegisterMsg(SendType::DragonIndex, Listener(&r2, &Reader::Read));
    Send::SendMsg(SendType::DragonIndex, Args{2});
    EXPECT_EQ(r1.seen, 2);
    EXPECT_EQ(r2.seen, 2);
}


// Views hear a message after the other listeners; held, they hear each
// waiting kind once on release, with its last payload, and a view that left
// meanwhile hears nothing.
TEST_F(SendTest, HeldViewsHearEachWaitingMessageOnceOnRelease) {
    Recorder model{"model", &calls}, view{"view", &calls}, gone{"gone", &calls};
    bus.BaseRegisterView(SendType::MoneyChange, Listener(&view, &Recorder::Handle));
    Register(SendType::MoneyChange, model);
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"model", "view"}));

    bus.BaseRegisterView(SendType::ExpChange, Listener(&gone, &Recorder::Handle));
    bus.BaseHoldViews();
    // While views are held the model still hears the message at once; only the view's share waits.
    EXPECT_EQ(Dispatch(SendType::MoneyChange), std::vector<std::string>{"model"});
    Dispatch(SendType::MoneyChange);
    Dispatch(SendType::ExpChange);
    // ExpChange is already waiting when its view leaves. Release looks at who is registered then,
    // not at who was registered when the message was sent.
    bus.BaseUnregisterView(SendType::ExpChange, Listener(&gone, &Recorder::Handle));
    calls.clear();
    bus.BaseReleaseViews();
    // Two MoneyChange sends were held, yet the view is called once, and the model is not called
    // again.
    EXPECT_EQ(calls, std::vector<std::string>{"view"});
    EXPECT_EQ(Dispatch(SendType::MoneyChange), (std::vector<std::string>{"model", "view"})) << "released for good";

    struct Reader : Lifetime {
        int seen = 0;
        void Read(const Args& objs) { seen = std::any_cast<int>(objs.at(0)); }
    } reader;
    Send::RegisterView(SendType::DragonIndex, Listener(&reader, &Reader::Read));
    Send::HoldViews();
    Send::SendMsg(SendType::DragonIndex, Args{1});
    Send::SendMsg(SendType::DragonIndex, Args{2});
    EXPECT_EQ(reader.seen, 0);
    Send::ReleaseViews();
    // Of the waiting payloads 1 and 2 the later one replaces the earlier, so a view sees the
    // newest value and misses those in between.
    EXPECT_EQ(reader.seen, 2);
}
// Pins chosen values, so inserting or reordering an enumerator ahead of them fails here. The loop
// then wants a name for each value from 1 to 31, both ends included.
TEST(SendTypeTest, HasThirtyOneKindsWithTheirValues) {
    EXPECT_EQ(static_cast<int>(SendType::TimeUpdate), 1);
    EXPECT_EQ(static_cast<int>(SendType::MoneyChange), 6);
    EXPECT_EQ(static_cast<int>(SendType::CheckTutorial), 20);
    EXPECT_EQ(static_cast<int>(SendType::LevelInfoChangeBefore), 29);
    EXPECT_EQ(static_cast<int>(SendType::ShowFlyReward), 31);
    for (int v = 1; v <= 31; ++v) EXPECT_TRUE(EnumNamesOf(SendType{}).Find(static_cast<SendType>(v))) << v;
}
}  // namespace
