#pragma once

namespace platform {
class Button;
class RectTransform;
class SceneObject;
}  // namespace platform

namespace game {

// The first-time guidance on the main screen: a bobbing hand pointing at the button of the
// guide's step (the build sign, the collect button, floor 1's upgrade button). Hidden while its
// button is hidden or a window is open; it never takes a tap.
class GuideHand {
public:
    GuideHand(platform::SceneObject* go, platform::Button* collect);
    // Places the hand over this frame's target, or hides it.
    void Update();
    // The button the guide points at now; nullptr once done.
    platform::Button* Target() const;
    bool Shown() const;

private:
    bool WindowOver() const;
    platform::SceneObject* m_go = nullptr;
    platform::RectTransform* m_rt = nullptr;
    platform::Button* m_collect = nullptr;
};

}  // namespace game
