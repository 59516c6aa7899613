#pragma once

// Where the world view places factories and portals along x. scripts/make_scene_templates.py
// reads both values from this file to place the portal templates: keep each on one line in the
// form `inline constexpr float NAME = VALUE;` and regenerate the templates after a change.
namespace game::world_layout {
// Factory k of a world (its id minus the world's first factory id) stands at x = 20 k.
inline constexpr float kFactorySpacing = 20.f;
// A portal stands at its template's x plus 25 times the current factory id.
inline constexpr float kPortalShift = 25.f;
}  // namespace game::world_layout
