// Listeners that outlive what they call, and the subscriptions that remove
// them. Run under the sanitizer build too (scripts/test --sanitize): a freed
// listener that were still called would be a heap-use-after-free there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Delegate.h"
#include "platform/services/Log.h"

namespace {
// A plain class, neither node nor component, that listens: the Lifetime base
// is what every listening class must have, or its listener does not compile.
struct Counter : Lifetime {
    int calls = 0;
    void Count() { ++calls; }
    void Add(int n) { calls += n; }
};

const std::string kDropped = "list: dropped a listener of a freed Counter, which was never removed";

TEST(Delegate, AFreedPlainListenerIsSkippedAndDroppedWithOneWarning) {
    DelegateList<int> list;
    auto freed = std::make_unique<Counter>();
    Counter kept;
    list.Add(Delegate<int>(freed.get(), &Counter::Add), "list");
    list.Add(Delegate<int>(&kept, &Counter::Add), "list");
    list.Invoke("list", 2);
    EXPECT_EQ(freed->calls, 2);
    freed.reset();  // never removed: the list must not write into the freed object

    LogCapture log;
    list.Invoke("list", 3);
    list.Invoke("list", 4);
    EXPECT_EQ(kept.calls, 9);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{kDropped});
}

// A lambda over an object, built with that object, is watched as a method of it is.
TEST(Delegate, ALambdaGivenItsObjectIsSkippedOnceTheObjectIsFreed) {
    DelegateList<> list;
    auto owner = std::make_unique<Counter>();
    Counter* raw = owner.get();
    const Delegate<> lambda(raw, [raw] { raw->Count(); });
    list.Add(lambda, "list");
    // A copy of it is there already; another lambda is another listener.
    list.Add(lambda, "list");
    list.Add(Delegate<>(raw, [raw] { raw->Count(); }), "list");
    list.Invoke("list");
    EXPECT_EQ(raw->calls, 2);
    list.Remove(lambda);
    EXPECT_EQ(list.Count(), 1);
    owner.reset();

    LogCapture log;
    list.Invoke("list");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{kDropped});
}

TEST(Subscriptions, RemoveEveryListenerTheyAddedInOneCallAndOnlyThose) {
    DelegateList<> clicks;
    DelegateList<int> values;
    Counter counter, other;
    Subscriptions subscriptions;
    subscriptions.Add(clicks, Delegate<>(&counter, &Counter::Count), "clicks");
    subscriptions.Add(values, Delegate<int>(&counter, &Counter::Add), "values");
    subscriptions.Add(values, Delegate<int>(&counter, &Counter::Add), "values");  // there already
    clicks.Add(Delegate<>(&other, &Counter::Count), "clicks");
    EXPECT_EQ(subscriptions.Count(), 2);

    subscriptions.RemoveAll();
    EXPECT_EQ(subscriptions.Count(), 0);
    EXPECT_EQ(clicks.Count(), 1);
    EXPECT_EQ(values.Count(), 0);
    clicks.Invoke("clicks");
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(other.calls, 1);

    // Listening again after a removal, as a window does on each opening.
    subscriptions.Add(clicks, Delegate<>(&counter, &Counter::Count), "clicks");
    clicks.Invoke("clicks");
    EXPECT_EQ(counter.calls, 1);
}

// A listener added by someone else stays: the subscriptions take off only what they added.
TEST(Subscriptions, LeaveAListenerThatWasThereBeforeThem) {
    DelegateList<> list;
    Counter counter;
    list.Add(Delegate<>(&counter, &Counter::Count), "list");
    {
        Subscriptions subscriptions;
        subscriptions.Add(list, Delegate<>(&counter, &Counter::Count), "list");
        EXPECT_EQ(subscriptions.Count(), 0);
    }
    EXPECT_EQ(list.Count(), 1);
}

TEST(Subscriptions, RemoveWhatIsLeftWhenTheyAreFreed) {
    DelegateList<> list;
    auto counter = std::make_unique<Counter>();
    {
        Subscriptions subscriptions;
        subscriptions.Add(list, Delegate<>(counter.get(), &Counter::Count), "list");
    }
    EXPECT_EQ(list.Count(), 0);
    counter.reset();
    LogCapture log;
    list.Invoke("list");
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "removed, so nothing was left to drop";
}

// A button or a singleton may go before the object that listens to it.
TEST(Subscriptions, PassOverAListFreedBeforeThem) {
    Counter counter;
    Subscriptions subscriptions;
    auto list = std::make_unique<DelegateList<>>();
    subscriptions.Add(*list, Delegate<>(&counter, &Counter::Count), "list");
    list.reset();
    subscriptions.RemoveAll();
    EXPECT_EQ(subscriptions.Count(), 0);
}

// An event trigger's entries live in a vector, which moves them as it grows.
TEST(Subscriptions, FollowAListThatMoves) {
    Counter counter;
    Subscriptions subscriptions;
    std::vector<DelegateList<>> lists(1);
    subscriptions.Add(lists[0], Delegate<>(&counter, &Counter::Count), "list");
    for (int i = 0; i < 64; ++i) lists.emplace_back();  // moves the first many times
    ASSERT_EQ(lists[0].Count(), 1);
    subscriptions.RemoveAll();
    EXPECT_EQ(lists[0].Count(), 0);

    // A copy is a list of its own: the subscription stays with the original.
    subscriptions.Add(lists[0], Delegate<>(&counter, &Counter::Count), "list");
    const DelegateList<> copy = lists[0];
    subscriptions.RemoveAll();
    EXPECT_EQ(lists[0].Count(), 0);
    EXPECT_EQ(copy.Count(), 1);
}
}  // namespace
