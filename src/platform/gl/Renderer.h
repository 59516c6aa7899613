#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Mesh.h"

namespace platform {
class Scene;
class MeshRenderer;
}  // namespace platform

namespace platform::gl {

class InterfacePainter;

// What draws the interface over the scene, each frame, through the painter.
class InterfaceLayer {
public:
    virtual ~InterfaceLayer() = default;
    virtual void Draw(const Scene& scene, InterfacePainter& painter) = 0;
};

// Counts of the last Draw.
struct FrameStats {
    int drawCalls = 0;
    int textureUploads = 0;
    int meshUploads = 0;
    int64_t meshIndices = 0;  // indices of the meshes drawn, instances counted
};

// The picture's rectangle in the bound framebuffer, in pixels from its bottom-left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Draws a scene with OpenGL ES 3.0 into the bound framebuffer: the sky gradient, then the main
// camera's view (opaque meshes, transparent meshes farthest first, particles), then the
// interface. One renderer per context; it must be created and used with its context current.
class Renderer {
public:
    // Compiles the shaders; nullptr with `error` holding the compile or link log on failure.
    static std::unique_ptr<Renderer> Create(std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sky gradient of the background, top and bottom.
    Color skyTop = Color::FromBytes(0x8F, 0xD3, 0xF4);
    Color skyBottom = Color::FromBytes(0xE6, 0xF7, 0xFF);

    void Draw(const Scene& scene, const Viewport& viewport);
    // The interface drawn after the scene (nullptr: none); not owned.
    void SetInterface(InterfaceLayer* layer) { m_interface = layer; }
    InterfacePainter& painter() { return *m_painter; }
    const FrameStats& stats() const { return m_stats; }
    // Binds the window's own framebuffer and clears all of it to black.
    static void ClearWindow(int width, int height);
    // Reads the viewport of the bound framebuffer as top-to-bottom RGBA rows.
    static void ReadPixels(const Viewport& viewport, std::vector<uint8_t>& rgba);

private:
    struct GpuMesh;
    struct Texture;
    struct Item;
    Renderer() = default;
    int MeshFor(const PrimitiveDesc& desc);
    unsigned TextureFor(std::string_view resourcePath);
    void DrawSky(bool behindMeshes);
    void DrawMeshes(const Scene& scene, const glm::mat4& viewProjection, const glm::vec3& eye);
    void DrawParticles(const Scene& scene, const glm::mat4& view, const glm::mat4& viewProjection);
    void AppendInstance(const Item& item);
    void DrawRuns(const std::vector<Item>& items, size_t firstInstance);
    // Model matrix, colour, properties, normal matrix.
    static constexpr int kInstanceFloats = 33;

    struct Programs;
    std::unique_ptr<Programs> m_programs;
    std::unique_ptr<InterfacePainter> m_painter;
    InterfaceLayer* m_interface = nullptr;
    std::vector<GpuMesh> m_meshes;
    std::vector<Texture> m_textures;
    std::vector<Item> m_opaque;
    std::vector<Item> m_transparent;
    std::vector<float> m_particleVertices;
    std::vector<float> m_instances;
    unsigned m_instanceVbo = 0;
    size_t m_instanceCapacity = 0;
    unsigned m_skyVao = 0;
    unsigned m_particleVao = 0;
    unsigned m_particleVbo = 0;
    size_t m_particleCapacity = 0;
    int m_lastMesh = -1;
    bool m_skyDrawn = false;
    FrameStats m_stats;
};

}  // namespace platform::gl
