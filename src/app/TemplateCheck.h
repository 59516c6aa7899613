#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "shell/TemplateNodes.h"

namespace game {

// Every node table the game's code looks its templates up with (the world view's, the main
// screen's and the windows').
std::vector<NodeTable> AllNodeTables();

// Walks each table over the templates of the content root it names: a template without a node
// the code needs (or without its component), a table that matches no template, or a template
// that is not JSON is an error on that template's file.
std::vector<ContentProblem> CheckTemplateNodes(const std::string& contentRoot,
                                               std::span<const NodeTable> tables);

}  // namespace game
