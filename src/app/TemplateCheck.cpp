/*
 * Checks that the JSON templates on disk still hold the nodes and components that the game's code
 * looks up by path. CheckTemplateNodes takes each table, finds the files its pattern matches,
 * parses each file once, walks to the table's base node and from there to each listed node.
 * Whatever is missing becomes a problem on that file and the walk goes on, so one run reports the
 * faults of all tables.
 */
#include "app/TemplateCheck.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "ui/UiNodes.h"
#include "ui/WindowNodes.h"
#include "view/ViewNodes.h"

namespace game {

namespace {

using nlohmann::json;

// The child of a template node by name, nullptr when there is none.
const json* ChildNamed(const json& node, std::string_view name) {
    // A missing or malformed children list counts as having no children. Among siblings of the
    // same name the first one wins.
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return nullptr;
    for (const json& c : *children) {
        auto n = c.find("name");
        if (n != c.end() && n->is_string() && n->get_ref<const std::string&>() == name) return &c;
    }
    return nullptr;
}

// Takes one name off the front of the path at each step: "Root/Top/btn" looks for Root, then Top
// in it, then btn. An empty path gives the node itself, and a null node, given or reached on the
// way, ends the walk as null.
const json* FollowPath(const json* node, std::string_view path) {
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        node = ChildNamed(*node, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

bool HasComponent(const json& node, std::string_view type) {
    auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return false;
    return std::any_of(comps->begin(), comps->end(), [&](const json& c) {
        auto t = c.find("type");
        return t != c.end() && t->is_string() && t->get_ref<const std::string&>() == type;
    });
}

// With no base the path stands alone, without a leading slash.
std::string Joined(std::string_view base, std::string_view path) {
    if (base.empty()) return std::string(path);
    return std::string(base) + "/" + std::string(path);
}

// Resource paths under the root that match a table's pattern, in name order.
std::vector<std::string> Matching(const std::filesystem::path& root, std::string_view pattern) {
    std::vector<std::string> found;
    // Only the last part of the pattern may hold wildcards; the folder before it is taken
    // literally and its subfolders are not searched.
    const size_t slash = pattern.rfind('/');
    const std::string folder(slash == std::string_view::npos ? "" : pattern.substr(0, slash));
    const std::string glob(slash == std::string_view::npos ? pattern : pattern.substr(slash + 1));
    std::error_code ec;
    // With the error code passed, a folder that does not exist gives an empty range instead of an
    // exception, and the caller then reports that the table matches no template.
    for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && fnmatch(glob.c_str(), name.c_str(), 0) == 0)
            found.push_back(folder.empty() ? name : folder + "/" + name);
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::vector<NodeTable> AllNodeTables() {
    // The order here, view, then main screen, then windows, is also the order in which
    // CheckTemplateNodes reports.
    std::vector<NodeTable> tables(std::begin(nodes::ViewTables), std::end(nodes::ViewTables));
    tables.insert(tables.end(), std::begin(nodes::UiTables), std::end(nodes::UiTables));
    tables.insert(tables.end(), std::begin(nodes::WindowTables), std::end(nodes::WindowTables));
    return tables;
}

std::vector<ContentProblem> CheckTemplateNodes(const std::string& contentRoot,
                                               std::span<const NodeTable> tables) {
    std::vector<ContentProblem> problems;
    // Documents by file path, shared by all tables: a template that several tables match is read
    // once, and its parse error is reported once.
    std::map<std::string, json> parsed;
    auto problem = [&](std::string file, std::string message) {
        problems.push_back({true, std::move(file), 0, std::move(message)});
    };
    for (const NodeTable& table : tables) {
        const std::vector<std::string> files = Matching(contentRoot, table.templates);
        if (files.empty())
            problem(std::string(table.templates),
                    "no template for " + std::string(table.owner) + " matches this path");
        for (const std::string& file : files) {
            auto it = parsed.find(file);
            if (it == parsed.end()) {
                std::ifstream in(std::filesystem::path(contentRoot) / file);
                // The false turns exceptions off: bad JSON, or a file that could not be opened,
                // comes back as a discarded value.
                json doc = json::parse(in, nullptr, false);
                if (doc.is_discarded() || !doc.is_object()) {
                    problem(file, "not a JSON template");
                    // An empty object stands in for the bad document, so the lookups below still
                    // have something to walk; they find no nodes in it.
                    doc = json::object();
                }
                it = parsed.emplace(file, std::move(doc)).first;
            }
            // When the base is missing, one problem is reported and the table's nodes are skipped,
            // as each of them would fail for the same reason.
            const json* base = FollowPath(&it->second, table.base);
            if (!base) {
                problem(file, "no node \"" + std::string(table.base) + "\" (" +
                                  std::string(table.owner) + " lives there)");
                continue;
            }
            for (const NodeRef& node : table.nodes) {
                // Node paths start at the base, while the message shows the full path: base "Root"
                // and path "Top/btn" read "Root/Top/btn". A node with an empty component only has
                // to exist.
                const json* found = FollowPath(base, node.path);
                const std::string where = Joined(table.base, node.path);
                if (!found)
                    problem(file, "no node \"" + where + "\" (" + std::string(table.owner) +
                                      " looks it up)");
                else if (!node.component.empty() && !HasComponent(*found, node.component))
                    problem(file, "node \"" + where + "\" has no " + std::string(node.component) +
                                      " (" + std::string(table.owner) + " looks it up)");
            }
        }
    }
    return problems;
}

}  // namespace game
