#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace platform {
class SceneObject;
}

namespace game {

class GameHost;

// One press and release at a screen point, a frame each, as a finger would.
void TapAt(GameHost& host, glm::vec2 p);
// Press at `from`, move in a straight line over `frames` frames, release at `to`.
void DragAt(GameHost& host, glm::vec2 from, glm::vec2 to, int frames);

// The point a finger would press to click the element: the centre of its drawn rectangle on
// the screen. "" when the element there takes the click, else why not (" is hidden", " is off
// the screen", " is covered by PATH", ...), to follow the element's name.
std::string FingerPoint(platform::SceneObject* element, glm::vec2& at);

}  // namespace game
