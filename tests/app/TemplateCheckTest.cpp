/*
 * Edits copies of the shipped templates and checks the problems the template check then reports.
 * The fixture copies two content folders into a TempContent, and a test reads a JSON file from
 * there, changes it through pointers into the document, saves it and runs the check. The reports
 * come back as plain lines compared as a whole, so an extra, absent or reordered line fails the
 * test. Two tests also run the printed content check and expect 1 from it. The last test leaves
 * the copies alone and follows the same kind of lookup at run time, where a failure goes to the
 * log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "GameTest.h"
#include "TempContent.h"
#include "app/ContentCheck.h"
#include "app/TemplateCheck.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "shell/TemplateNodes.h"

namespace {

using nlohmann::json;

// Returns a pointer into the document, so a change made through it is a change to the document. It
// stays usable until the array holding that child is resized. The first child of that name wins,
// and nullptr means there is none; the tests dereference the result unchecked, so the paths they
// walk must exist in the shipped files. On a node without children the lookup adds a null
// "children" key, which iterates as empty.
json* ChildNamed(json& node, const std::string& name) {
    for (json& c : node["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// Keeps the order of the problems, since the tests compare order as well as text.
std::vector<std::string> Lines(const std::vector<game::ContentProblem>& problems) {
    std::vector<std::string> lines;
    for (const auto& p : problems) lines.push_back(p.Text());
    return lines;
}

class TemplateCheckTest : public GameTest {
protected:
    // The tests overwrite and delete templates, so they work on copies and leave the shipped files
    // as they are.
    TemplateCheckTest() {
        content.CopyShipped("Prefab");
        content.CopyShipped("ui");
    }
    json Read(const std::string& file) {
        std::ifstream in(content.root / file);
        return json::parse(in);
    }
    void Save(const std::string& file, const json& doc) { content.Write(file, doc.dump(1)); }
    // Checks the files as they are on disk, so an edited document has no effect here until Save
    // has written it.
    std::vector<std::string> Check() {
        const auto tables = game::AllNodeTables();
        return Lines(game::CheckTemplateNodes(content.path(), tables));
    }
    TempContent content;
};

TEST_F(TemplateCheckTest, ShippedTemplatesHoldEveryNodeTheCodeLooksUp) {
    // Comparing with an empty vector instead of asking for empty() makes a failure print the
    // offending lines.
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

// The build button moved out of its sign in one factory: the check names that template and the
// paths the build panel looks up, and --check-content fails.
TEST_F(TemplateCheckTest, AMovedBuildButtonFailsTheCheck) {
    const std::string file = "Prefab/Factory/Factory_2_1.json";
    json doc = Read(file);
    json* lock = ChildNamed(*ChildNamed(doc, "FactoryUI"), "Lock");
    json* sign = ChildNamed(*lock, "Sign");
    // Copied by value before the erase, which shifts the later children over the removed one and
    // would leave a pointer on the wrong node or past the end.
    json button = *ChildNamed(*sign, "btnUpgrade");
    auto& signChildren = (*sign)["children"];
    // The predicate takes a const json, whose operator[] cannot add a missing key, so the children
    // of this node must all have a "name".
    signChildren.erase(std::remove_if(signChildren.begin(), signChildren.end(),
                                      [](const json& c) { return c["name"] == "btnUpgrade"; }),
                       signChildren.end());
    (*lock)["children"].push_back(button);
    // Adding to the children of Lock may reallocate that array, so sign and signChildren must not
    // be used from here on. doc itself is unaffected and holds the whole edit.
    Save(file, doc);
    // One move gives two problems: the button took its Text child along, and both paths are looked
    // up on their own.
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           file + ": error: no node \"FactoryUI/Lock/Sign/btnUpgrade\" (FactoryUI "
                                  "looks it up)",
                           file + ": error: no node \"FactoryUI/Lock/Sign/btnUpgrade/Text\" "
                                  "(FactoryUI looks it up)"}));
    std::ostringstream out;
    EXPECT_EQ(game::ContentCheck::RunAndPrint(content.path(), out), 1);
}

// The research window's close button moved from its panel to the window's root: the check
// names the window's template and the path the window looks up.
TEST_F(TemplateCheckTest, AMovedWindowCloseButtonFailsTheCheck) {
    const std::string file = "ui/Win_UpgradeWindow.json";
    json doc = Read(file);
    json* root = ChildNamed(doc, "Root");
    json* bg = ChildNamed(*root, "BG");
    json close = *ChildNamed(*bg, "btnClose");
    auto& bgChildren = (*bg)["children"];
    // Same order as for the build button: copy, erase, then add to the parent. That last step may
    // move BG, so bg and bgChildren are stale after it.
    bgChildren.erase(std::remove_if(bgChildren.begin(), bgChildren.end(),
                                    [](const json& c) { return c["name"] == "btnClose"; }),
                     bgChildren.end());
    (*root)["children"].push_back(close);
    Save(file, doc);
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           file + ": error: no node \"Root/BG/btnClose\" (UpgradeWindow looks it "
                                  "up)"}));
    std::ostringstream out;
    EXPECT_EQ(game::ContentCheck::RunAndPrint(content.path(), out), 1);
}

// Four lines come from three faults. The file that does not parse is reported once for its JSON
// and once more for the path looked up in it, while the deleted file gives a single line naming
// the window that has no template.
TEST_F(TemplateCheckTest, ALostComponentAMissingTemplateAndBrokenJsonAreErrors) {
    json doc = Read("ui/Win_TopDataWindow.json");
    json* bg = ChildNamed(*ChildNamed(*ChildNamed(doc, "Root"), "up"), "BG");
    json* add = ChildNamed(*ChildNamed(*bg, "Coin"), "BtnAdd");
    auto& comps = (*add)["components"];
    // Takes away the Button but leaves the node, so the path still resolves and the report is
    // about the component, not about a missing node.
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [](const json& c) { return c["type"] == "Button"; }),
                comps.end());
    Save("ui/Win_TopDataWindow.json", doc);
    std::filesystem::remove(content.root / "ui/Win_MsgTipWindow.json");
    content.Write("Prefab/Particle/coinCount.json", "{ not json");
    EXPECT_EQ(Check(),
              (std::vector<std::string>{
                  "Prefab/Particle/coinCount.json: error: not a JSON template",
                  "Prefab/Particle/coinCount.json: error: no node \"Label/Text (TMP)\" "
                  "(FxEarnProxy looks it up)",
                  "ui/Win_TopDataWindow.json: error: node \"Root/up/BG/Coin/BtnAdd\" has no Button "
                  "(TopDataWindow looks it up)",
                  "ui/Win_MsgTipWindow.json: error: no template for MsgTipWindow matches this "
                  "path"}));
}

// At run time a node that is not where the code looks is an error naming the template and the
// path, logged once however often it is looked up.
TEST_F(TemplateCheckTest, ALookupThatFindsNothingIsLoggedOnceWithTemplateAndPath) {
    platform::Scene scene("t");
    // Set before Instantiate, so the objects are created while this local scene is the active one.
    platform::Scene::SetActive(&scene);
    auto t = platform::Template::Parse(
        R"({"name": "Thing", "children": [{"name": "Sign", "children": [{"name": "btn"}]}]})",
        "Prefab/Test/Thing.json", "Thing");
    ASSERT_NE(t, nullptr);
    platform::SceneObject* root = t->Instantiate(nullptr, platform::ComponentRegistry::Global());
    ASSERT_NE(root, nullptr);
    // The node exists in the parsed template but has no components listed, so this lookup fails on
    // the type and not on the path.
    constexpr game::Node<platform::Button> kButton{"Sign/btn"};
    constexpr game::Node<platform::Transform> kGone{"Sign/gone"};
    EXPECT_EQ(game::Need(root, kButton), nullptr);
    EXPECT_EQ(game::Need(root, kGone), nullptr);
    EXPECT_EQ(game::Need(root, kGone), nullptr);
    // The same path asked for as a Transform is found, which shows that the first failure was
    // about the missing Button.
    EXPECT_NE(game::Need(root, game::Node<platform::Transform>{"Sign/btn"}), nullptr);
    // Three failed lookups must leave two errors, one for each distinct lookup, as the repeated
    // kGone adds none. The count covers the whole captured log, so an error from parsing or
    // instantiating would break it too.
    int errors = 0;
    for (const auto& line : platform::Log::Captured())
        if (line.level == platform::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 2);
    // The logged path begins with the root's own name, Thing, although the lookup path starts
    // below the root.
    EXPECT_TRUE(platform::Log::Contains(
        platform::LogLevel::Error,
        "template Prefab/Test/Thing.json: no node \"Thing/Sign/btn\" with a Button"));
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error,
                                        "template Prefab/Test/Thing.json: no node \"Thing/Sign/gone\""));
    // The scene is a local, so the active pointer is cleared before it goes out of scope.
    platform::Scene::SetActive(nullptr);
}

}  // namespace
