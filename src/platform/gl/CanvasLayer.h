#pragma once

#include <vector>

#include "platform/gl/Renderer.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

namespace platform::gl {

// Draws the interface layer's canvases over the scene: world-space canvases first (they sit in
// the scene, projected by the main camera), then screen-space canvases by sorting order, each
// canvas's elements in its draw list order (parents first, siblings in order). Colours carry the
// canvas groups' alpha; a scroll view's viewport clips what lies inside it. Rotated elements are
// drawn upright.
class CanvasLayer final : public InterfaceLayer {
public:
    // The pixel size a world-space canvas's text is rendered at for a wanted (projected) size:
    // rounded up to a coarser step as sizes grow, so texts that move in depth (rising labels,
    // panels while the camera scrolls) re-use their rendered picture, drawn a little smaller.
    static int RenderedTextSize(float wanted);

    // Installs the main camera's projection for world-space canvases.
    CanvasLayer();
    ~CanvasLayer() override;
    void Draw(const Scene& scene, InterfacePainter& painter) override;

private:
    void DrawCanvas(const Canvas& canvas, InterfacePainter& painter);
    // A turned element is drawn upright, every vertex turned about its pivot.
    void DrawElement(const RectTransform& rt, InterfacePainter& painter);
    void DrawUpright(const RectTransform& rt, InterfacePainter& painter);

    std::vector<const Canvas*> m_roots;
    std::vector<const RectTransform*> m_clipOwners;
    bool m_worldSpace = false;  // of the canvas being drawn
};

}  // namespace platform::gl
