#pragma once

// The cars and their charging bays. scripts/make_scene_templates.py reads both arrays from this
// file: it writes one car template per name and places each bay's target point, barrier and
// charger at the wait point's x plus the bay's offset. Keep the form
// `inline constexpr TYPE NAME[] = {...};` and regenerate the templates after a change.
namespace game::car_layout {
// The car templates (Prefab/CarSkin/<name>) a new car is drawn from, in the order of
// FactoryCar::Car.
inline constexpr const char* kCarNames[] = {
    "Car1", "Car2",     "Car3",     "Car4",     "Car5",     "Car6",    "Car7",
    "Car8", "CarSkin1", "CarSkin2", "CarSkin3", "CarSkin8", "CarSkin9"};
// Bays 1-3 along x from the wait point: where a car stops before it turns in, and where it
// drives back out to.
inline constexpr float kBayX[] = {-3.f, -5.5f, -7.5f};
}  // namespace game::car_layout
