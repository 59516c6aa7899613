/*
 * Exercises a message bus that calls registered member functions with a typed argument list. Small
 * handler types append to one shared call log, so the tests can compare the exact order of
 * delivery, also when a handler registers, unregisters, sends or throws in the middle of a send.
 * The last tests read payload arguments by type and check the names and numbers of the message
 * enum.
 */
#include <string>
#include <vector>

#include "GameTest.h"
#include "shell/Send.h"

using game::Arg;
using game::BroadcastCallBack;
using game::Payload;
using game::Send;
using game::SendType;

namespace {
// Handlers of different objects write here, which is what makes their relative order visible. It
// outlives a single test, so the fixture empties it before each one.
std::vector<std::string> g_calls;

struct Listener {
    explicit Listener(std::string i) : id(std::move(i)) {}
    std::string id;
    std::vector<double> got;
    // Needs a payload of at least two arguments whose second is a double. With {5.0, 105.0} it
    // stores 105.0.
    void OnGold(Payload p) {
        g_calls.push_back(id);
        got.push_back(p[1].Get<double>());
    }
    void OnOther(Payload) { g_calls.push_back(id + ":other"); }
    // Callbacks compare equal by method and target object, so repeated calls on one listener give
    // equal values, while two listeners give unequal ones even if their ids were the same.
    BroadcastCallBack Gold() { return BroadcastCallBack::Make<&Listener::OnGold>(this); }
};

// Unregisters itself while handling.
struct SelfRemover {
    void On(Payload) {
        g_calls.push_back("remover");
        // A newly made callback is enough to find the registration, because it equals the one that
        // was registered.
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Make<&SelfRemover::On>(this));
    }
};

// Registers another listener while handling.
struct Adder {
    Listener* late;
    void On(Payload) {
        g_calls.push_back("adder");
        Send::RegisterMsg(SendType::GoldChange, late->Gold());
    }
};

// Sends a second message from inside a handler; the begin and end marks show whether the inner
// delivery finishes before the outer handler goes on.
struct Nester {
    void OnGold(Payload) {
        g_calls.push_back("outer-begin");
        Send::SendMsg(SendType::DiamondChange);
        g_calls.push_back("outer-end");
    }
    void OnDiamond(Payload) { g_calls.push_back("inner"); }
};

struct Thrower {
    // Asking for an int32_t where a double is held throws, and nothing is logged before that. The
    // cast to void only discards the result.
    void On(Payload p) { (void)p[0].Get<int32_t>(); }  // GoldChange carries doubles
};
}  // namespace

class SendTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(SendTest, DeliversInRegistrationOrderAndIgnoresDoubleRegistration) {
    Listener a("a"), b("b");
    Send::RegisterMsg(SendType::GoldChange, a.Gold());
    Send::RegisterMsg(SendType::GoldChange, b.Gold());
    // The repeat neither adds a second call nor moves a behind b: the log stays a, b and a.got
    // holds a single value.
    Send::RegisterMsg(SendType::GoldChange, a.Gold());
    Send::SendMsg(SendType::GoldChange, {5.0, 105.0});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a.got, std::vector<double>{105.0});
}

TEST_F(SendTest, SeparatelyMadeCallbacksAreEqualAndOneUnregisterRemoves) {
    Listener a("a");
    Send::RegisterMsg(SendType::GoldChange, a.Gold());
    Send::RegisterMsg(SendType::GoldChange, a.Gold());
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Make<&Listener::OnGold>(&a));
    Send::SendMsg(SendType::GoldChange, {1.0, 2.0});
    // One removal was enough after two registrations, so registrations are not counted.
    EXPECT_TRUE(g_calls.empty());
    // Different method or target: not equal.
    EXPECT_FALSE(a.Gold() == BroadcastCallBack::Make<&Listener::OnOther>(&a));
    Listener b("b");
    EXPECT_FALSE(a.Gold() == b.Gold());
    // Unregistering what is not registered does nothing.
    Send::UnregisterMsg(SendType::FloorUnlock, a.Gold());
}

TEST_F(SendTest, SnapshotDelivery) {
    // A handler removing itself still lets later subscribers run for this send.
    SelfRemover remover;
    Listener after("after");
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Make<&SelfRemover::On>(&remover));
    Send::RegisterMsg(SendType::GoldChange, after.Gold());
    // The remover leaves the list while it is being delivered, yet the listener behind it must not
    // be skipped. Only the second send shows the removal.
    Send::SendMsg(SendType::GoldChange, {0.0, 1.0});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"remover", "after"}));
    g_calls.clear();
    Send::SendMsg(SendType::GoldChange, {0.0, 1.0});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after"}));
}

TEST_F(SendTest, SubscriberAddedDuringDeliveryGetsOnlyTheNextSend) {
    Listener late("late");
    Adder adder{&late};
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Make<&Adder::On>(&adder));
    // The late listener is registered during this send but is not part of it; delivery works on
    // the subscribers present when the send began.
    Send::SendMsg(SendType::GoldChange, {0.0, 1.0});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"adder"}));
    g_calls.clear();
    Send::SendMsg(SendType::GoldChange, {0.0, 1.0});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(SendTest, NestedSendDeliversCompletelyFirst) {
    Nester n;
    Listener second("second");
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Make<&Nester::OnGold>(&n));
    Send::RegisterMsg(SendType::GoldChange, second.Gold());
    Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack::Make<&Nester::OnDiamond>(&n));
    Send::SendMsg(SendType::GoldChange, {0.0, 1.0});
    // The inner entry sits between the two outer marks, so a nested send is delivered at once and
    // not queued behind the second listener.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"outer-begin", "inner", "outer-end", "second"}));
}

TEST_F(SendTest, WrongPayloadTypeReachesTheSenderAndStopsDelivery) {
    Thrower t;
    Listener after("after");
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Make<&Thrower::On>(&t));
    Send::RegisterMsg(SendType::GoldChange, after.Gold());
    // The exception passes through SendMsg to the caller, and the listener registered after the
    // thrower is not reached, which leaves the log empty.
    EXPECT_THROW(Send::SendMsg(SendType::GoldChange, {1.0, 2.0}), game::PayloadError);
    EXPECT_TRUE(g_calls.empty());
    // The bus is usable afterwards (depth restored).
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Make<&Thrower::On>(&t));
    // This works only because the thrower was unregistered first; otherwise the same double
    // payload would make it throw again.
    Send::SendMsg(SendType::GoldChange, {1.0, 2.0});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after"}));
}

TEST_F(SendTest, NumbersOutsideTheEnumAndUnregisteredNumbersAreAccepted) {
    Listener a("a");
    auto odd = static_cast<SendType>(999);
    // Nobody listens to this number yet, and the send has to pass quietly.
    Send::SendMsg(odd);
    Send::RegisterMsg(odd, a.Gold());
    Send::SendMsg(odd, {0.0, 7.0});
    EXPECT_EQ(a.got, std::vector<double>{7.0});
}

TEST(PayloadTest, TypedAccess) {
    enum class Color { Red = 0, Blue = 1 };
    enum class Shape { Square = 1 };
    int object = 42;
    // Nine arguments, so the valid indexes are 0 to 8 and p[9] is the first one past the end. An
    // object is passed as a pointer and read back as the same pointer type.
    const Arg args[] = {
        Arg(true),  Arg(int32_t{3}),         Arg(int64_t{1} << 40), Arg(1.5f),           Arg(2.5),
        Arg("sid"), Arg(glm::vec3(1, 2, 3)), Arg(Color::Blue),      Arg::Object(&object)};
    Payload p{std::span<const Arg>(args)};
    EXPECT_TRUE(p[0].Get<bool>());
    EXPECT_EQ(p[1].Get<int32_t>(), 3);
    EXPECT_EQ(p[2].Get<int64_t>(), int64_t{1} << 40);
    EXPECT_EQ(p[3].Get<float>(), 1.5f);
    EXPECT_EQ(p[4].Get<double>(), 2.5);
    EXPECT_EQ(p[5].Get<std::string_view>(), "sid");
    EXPECT_EQ(p[6].Get<glm::vec3>(), glm::vec3(1, 2, 3));
    EXPECT_EQ(p[7].Get<Color>(), Color::Blue);
    EXPECT_EQ(*p[8].Get<int*>(), 42);
    // Wrong kinds, another enum type, another object type, and past the end all throw.
    EXPECT_THROW(p[1].Get<int64_t>(), game::PayloadError);
    EXPECT_THROW(p[3].Get<double>(), game::PayloadError);
    // Shape::Square has the same number as Color::Blue, 1, so it is the enum type and not the
    // value that makes this throw.
    EXPECT_THROW(p[7].Get<Shape>(), game::PayloadError);
    EXPECT_THROW(p[8].Get<double*>(), game::PayloadError);
    EXPECT_THROW(p[9], game::PayloadError);
}

TEST(SendTypeTest, EveryMessageNamed) {
    // The game's 66 and the notation change of the settings window.
    EXPECT_EQ(game::EnumCount<SendType>(), 67u);
    EXPECT_EQ(game::EnumValue(SendType::NotationChange), 67);
    EXPECT_EQ(game::EnumName(SendType::SaveGame), "SaveGame");
    EXPECT_EQ(game::EnumValue(SendType::ParkLotOut), 66);
    EXPECT_EQ(game::EnumParse<SendType>("AddAchievement"), SendType::AddAchievement);
    // A value without an enumerator is given back as its number in text.
    EXPECT_EQ(game::EnumName(static_cast<SendType>(99)), "99");
}
