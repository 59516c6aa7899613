#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {
class SceneObject;
}

namespace game {

// The path the console addresses an element by: its window's name and the path inside the
// window ("MainWindow/Root/Bottom/btnCollect"); outside windows, the path from its layer.
std::string ElementPath(const platform::SceneObject* o);
// The element at such a path, or nullptr. Among siblings of one name an active one is found
// first (rows copied from a hidden template share its name).
platform::SceneObject* FindElement(std::string_view path);
// Every element laid out in the last pass that draws or takes clicks: path, rect (screen
// pixels x, y, width, height), text, sprite, interactable, and "overflow" for a text wider or
// taller than its box.
nlohmann::json BuildUiDump();
// Open windows in order: name, group, state (opening, open, closing).
nlohmann::json BuildWindowsDump();

}  // namespace game
