#pragma once

namespace platform {

class ComponentRegistry;

// Registers the interface components under their type names: RectTransform, Canvas,
// CanvasGroup, Image, Text, Button, GridLayoutGroup, LinearLayoutGroup, ScrollRect,
// RecyclingList, Animator (fields: content/FORMAT.md).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace platform
