/*
 * Checks how JSON text is parsed into a Template and how a Template is instantiated as a tree of
 * scene objects with components. The fixture puts two small component types into the global
 * registry under the names the JSON uses. The tests then parse literals or load files from a
 * temporary content root, and compare the resulting tree and the captured log with what is
 * expected. Failure tests look at the log as well as the result, so the wording of the messages is
 * pinned here too.
 */
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "GameTest.h"
#include "TempContent.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

using platform::ComponentRegistry;
using platform::LogLevel;
using platform::SceneObject;
using platform::Template;

namespace {
// Reads its fields before waking; records what it saw of the tree in Awake.
struct Gear : platform::Component {
    float speed = 0.f;
    std::string label;
    bool sawHand = false;
    // The two reads differ on purpose: at() throws when "speed" is missing, while value() falls
    // back to an empty label. Both throw on a value of the wrong type, which the bad fields test
    // relies on.
    void ReadFields(const nlohmann::json& j) {
        speed = j.at("speed").get<float>();
        label = j.value("label", std::string());
    }
    // Find can only succeed here if the grandchild already exists, so the flag records whether
    // Awake ran after the children were built.
    void Awake() override { sawHand = transform()->Find("Arm/Hand") != nullptr; }
};
struct Marker : platform::Component {};

// The tolerance is absolute and per component, which suits the small coordinates used in these
// tests.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Errors logged that mention the text.
int ErrorsMentioning(std::string_view text) {
    // Counts log entries, not occurrences: an entry holding the text twice still adds one.
    int n = 0;
    for (const auto& l : platform::Log::Captured())
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) ++n;
    return n;
}

// The last child is empty to exercise the defaults, and Hand has no transform, so it sits at Arm's
// origin.
constexpr std::string_view kRobot = R"({
  "name": "Robot",
  "tag": "Player",
  "layer": 3,
  "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
  "components": [ { "type": "TestGear", "speed": 2.5, "label": "main" } ],
  "children": [
    { "name": "Arm", "transform": { "position": [0, 1, 0] },
      "children": [ { "name": "Hand", "components": [ { "type": "TestMarker" } ] } ] },
    { "name": "Light", "active": false },
    { }
  ]
})";
}  // namespace

class TemplateTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The registry is global and outlives the fixture, so each name registered here needs its
        // Unregister in TearDown.
        ComponentRegistry::Global().Register<Gear>("TestGear");
        ComponentRegistry::Global().Register<Marker>("TestMarker");
    }
    void TearDown() override {
        ComponentRegistry::Global().Unregister("TestGear");
        ComponentRegistry::Global().Unregister("TestMarker");
        GameTest::TearDown();
    }
};

TEST_F(TemplateTest, InstantiateBuildsTheTreeWithComponentsAwakeAfterTheTreeExists) {
    auto t = Template::Parse(kRobot, "Prefab/Robot.json", "Robot");
    ASSERT_NE(t, nullptr);
    SceneObject* parent = scene->CreateObject("Parent");
    // Moves the parent off the origin so that local and world positions differ: local x 1 becomes
    // world x 11.
    parent->transform()->SetPosition({10, 0, 0});

    SceneObject* robot = t->Instantiate(parent->transform());
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->name(), "Robot");
    EXPECT_EQ(robot->transform()->parent(), parent->transform());
    EXPECT_EQ(robot->tag(), "Player");
    EXPECT_EQ(robot->layer(), 3);
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_TRUE(Near(robot->transform()->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(robot->transform()->position(), {11, 2, 3}));
    EXPECT_TRUE(Near(robot->transform()->localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(robot->transform()->localScale(), {2, 2, 2}));

    ASSERT_EQ(robot->transform()->childCount(), 3);
    EXPECT_EQ(robot->transform()->GetChild(0)->gameObject()->name(), "Arm");
    EXPECT_EQ(robot->transform()->GetChild(1)->gameObject()->name(), "Light");
    // A nameless child gets this fixed name; the template's own name is the default for the root
    // only.
    EXPECT_EQ(robot->transform()->GetChild(2)->gameObject()->name(), "GameObject");
    EXPECT_FALSE(robot->transform()->GetChild(1)->gameObject()->activeSelf());
    auto* hand = robot->transform()->Find("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    // The root's 90 degree turn is about y, so it leaves the arm's (0, 1, 0) pointing up; scaled
    // by 2 and added to (11, 2, 3) it gives y = 4.
    EXPECT_TRUE(Near(hand->position(), {11, 2 + 2, 3}));  // the arm's offset, scaled by the root
    EXPECT_NE(hand->gameObject()->GetComponent<Marker>(), nullptr);

    auto* gear = robot->GetComponent<Gear>();
    ASSERT_NE(gear, nullptr);
    EXPECT_FLOAT_EQ(gear->speed, 2.5f);
    EXPECT_EQ(gear->label, "main");
    EXPECT_TRUE(gear->sawHand);
}

TEST_F(TemplateTest, TheTemplateIsADescriptionEachInstanceIsANewTree) {
    auto t = Template::Parse(kRobot, "Prefab/Robot.json", "Robot");
    ASSERT_NE(t, nullptr);
    SceneObject* a = t->Instantiate(nullptr);
    // Renames a child of the first instance only; the second must still be built with the name
    // from the template.
    a->transform()->Find("Arm")->gameObject()->SetName("Changed");
    SceneObject* b = t->Instantiate(nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_NE(b->transform()->Find("Arm"), nullptr);
    EXPECT_EQ(t->root().children[0].name, "Arm");
}

TEST_F(TemplateTest, RootNameDefaultsToTheTemplateName) {
    auto t = Template::Parse(R"({"children": [{"name": "A"}]})", "Prefab/Thing.json", "Thing");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Instantiate(nullptr)->name(), "Thing");
}

TEST_F(TemplateTest, UnknownComponentTypeIsLoggedAndSkippedTheTreeStillBuilds) {
    // The unknown type comes before the known one, so finding Marker shows that the rest of the
    // list is still processed.
    auto t = Template::Parse(
        R"({"name": "Box", "components": [{"type": "NoSuchThing"}, {"type": "TestMarker"}],
                                 "children": [{"name": "Lid"}]})",
        "Prefab/Box.json", "Box");
    ASSERT_NE(t, nullptr);
    SceneObject* box = t->Instantiate(nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Logged(
        LogLevel::Error,
        "template Prefab/Box.json: unknown component type 'NoSuchThing' on 'Box' (skipped)"));
    EXPECT_NE(box->GetComponent<Marker>(), nullptr);
    EXPECT_NE(box->transform()->Find("Lid"), nullptr);
}

TEST_F(TemplateTest, FieldsOfTheWrongTypeInAComponentAreLoggedWithThePlace) {
    auto t = Template::Parse(R"({"name": "Box", "children": [{"name": "Cog",
                                 "components": [{"type": "TestGear", "speed": "fast"}]}]})",
                             "Prefab/Box.json", "Box");
    ASSERT_NE(t, nullptr);
    SceneObject* box = t->Instantiate(nullptr);
    ASSERT_NE(box, nullptr);
    // "fast" makes get<float> throw in Gear::ReadFields. The message gives the path from the
    // template's root, and the object itself stays in the tree.
    EXPECT_EQ(
        ErrorsMentioning("template Prefab/Box.json: component 'TestGear' on 'Box/Cog': bad fields"),
        1);
    EXPECT_NE(box->transform()->Find("Cog"), nullptr);
}

TEST_F(TemplateTest, MalformedTemplatesAreLoggedNamingTheFileAndGiveNone) {
    struct Case {
        const char* text;
        const char* place;  // expected in the error line
    };
    // Places are slash-separated paths with indices from zero: "/children/1" is the 7 after the
    // first child.
    const Case cases[] = {
        {R"({"name": "X", )", "malformed JSON"},
        {R"([1, 2])", "/: a scene object must be a JSON object"},
        {R"({"name": 5})", "/name: must be a string"},
        {R"({"active": "yes"})", "/active: must be true or false"},
        {R"({"layer": 40})", "/layer: must be a whole number from 0 to 31"},
        {R"({"layer": 1.5})", "/layer:"},
        {R"({"transform": {"position": [1, 2]}})",
         "/transform/position: must be an array of three numbers"},
        {R"({"transform": {"scale": [1, "2", 3]}})", "/transform/scale:"},
        {R"({"transform": [0, 0, 0]})", "/transform: must be an object"},
        {R"({"components": [{"speed": 1}]})", "/components/0/type:"},
        {R"({"components": {"type": "TestMarker"}})", "/components: must be an array"},
        {R"({"children": [{"name": "A"}, 7]})",
         "/children/1: a scene object must be a JSON object"},
        {R"({"children": [{"children": [{"tag": false}]}]})",
         "/children/0/children/0/tag: must be a string"},
    };
    for (const Case& c : cases) {
        // Without clearing, errors of earlier cases would add to the counts below.
        platform::Log::ClearCaptured();
        EXPECT_EQ(Template::Parse(c.text, "Prefab/Bad.json", "Bad"), nullptr) << c.text;
        // Exactly one error per bad template: a second report for the same text would fail here.
        EXPECT_EQ(ErrorsMentioning("template Prefab/Bad.json: "), 1) << c.text;
        EXPECT_EQ(ErrorsMentioning(c.place), 1) << c.text;
    }
}

TEST_F(TemplateTest, NestingBeyondTheLimitIsRefused) {
    // Wraps an empty object in depth levels of "children", so nested(2) holds three objects, one
    // inside the other. The innermost lies depth levels below the root.
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"children": [)";
        s += "{}";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    EXPECT_NE(Template::Parse(nested(Template::kMaxDepth), "Prefab/Deep.json", "Deep"), nullptr);
    EXPECT_EQ(Template::Parse(nested(Template::kMaxDepth + 1), "Prefab/Deep.json", "Deep"),
              nullptr);
    // The number is spelled out in the text, so a change to kMaxDepth that alters the message
    // needs a change here.
    EXPECT_EQ(ErrorsMentioning("nested deeper than 64 levels"), 1);
}

TEST_F(TemplateTest, UnknownKeysAreWarnedAndIgnored) {
    // The misspelled key is deliberate: such a typo costs a warning, not the template.
    auto t = Template::Parse(R"({"name": "A", "chidren": []})", "Prefab/A.json", "A");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "template Prefab/A.json: /chidren: unknown key (ignored)"));
}

TEST_F(TemplateTest, LoadReadsFromTheContentRootAndNamesTheFileOnError) {
    TempContent content;
    content.Write("Prefab/Good/Cup.json", R"({"children": [{"name": "Handle"}]})");
    content.Write("Prefab/Bad/Cup.json", R"({"children": [{"name": "Handle"})");
    // The path is given without its extension; source() includes ".json" and name() is the last
    // part of the path.
    auto good = Template::Load("Prefab/Good/Cup");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->name(), "Cup");
    EXPECT_EQ(good->source(), "Prefab/Good/Cup.json");
    EXPECT_EQ(Template::Load("Prefab/Bad/Cup"), nullptr);
    EXPECT_EQ(ErrorsMentioning("template Prefab/Bad/Cup.json: malformed JSON"), 1);
    // Missing: nothing logged here, the caller reports it.
    platform::Log::ClearCaptured();
    // The log was cleared just before because the malformed file's error would otherwise still be
    // in it.
    EXPECT_EQ(Template::Load("Prefab/None/Cup"), nullptr);
    EXPECT_TRUE(platform::Log::Captured().empty());
}

TEST_F(TemplateTest, PathsLeavingTheContentRootAreRefused) {
    TempContent content;
    content.WriteOutside("Escape.json", R"({"name": "Escape"})");
    // Covers a leading "..", a climb out after going down, an absolute path, an empty segment and
    // a drive letter.
    for (const char* path :
         {"../Escape", "Prefab/../../Escape", "/tmp/Escape", "Prefab//Escape", "C:/Escape"}) {
        platform::Log::ClearCaptured();
        EXPECT_EQ(Template::Load(path), nullptr) << path;
        // A null result alone would not tell a refusal from a missing file, which logs nothing;
        // the message does.
        EXPECT_TRUE(Logged(LogLevel::Error,
                           "resource path refused (leaves the content root): " + std::string(path)))
            << path;
    }
}
