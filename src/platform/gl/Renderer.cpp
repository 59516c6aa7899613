/*
 * Draws a scene into the bound framebuffer: opaque meshes, then the sky behind them, transparent
 * meshes, particles and finally the interface. Visible mesh renderers become sorted items, whose
 * instance data goes into one buffer; runs of items sharing a mesh and texture are then drawn in
 * one instanced call each. GPU meshes and textures are built on first use and kept until the
 * renderer is destroyed. The passes share GL state and hand it on, so their order matters, and the
 * GL context must be current for all of it. ReadPixels fetches the finished picture from the
 * framebuffer that is bound when it is called.
 */
#include "platform/gl/Renderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/gl/InterfacePainter.h"
#include "platform/gl/LeakScope.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/VertexLayout.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Light.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform::gl {
namespace {

// Returns a shader the caller must delete, or 0 with the error set; a shader that fails to compile
// is deleted here.
GLuint Compile(GLenum kind, std::string_view file, std::string& error) {
    const std::string_view text = ShaderSource(file);
    if (text.empty()) {
        error = "shader " + std::string(file) + " is missing";
        return 0;
    }
    GLuint shader = glCreateShader(kind);
    const char* src = text.data();
    const auto len = static_cast<GLint>(text.size());
    // The explicit length lets GL read the view's text without a terminating zero.
    glShaderSource(shader, 1, &src, &len);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // At least one byte is reserved even for an empty log, and c_str() below ends the message
        // at the first zero so the padding is not appended.
        std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        error = "shader " + std::string(file) + " does not compile:\n" + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a program the caller owns, or 0 with the error set. The vertex shader is released as
// well when the fragment shader fails.
GLuint Link(std::string_view vert, std::string_view frag, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vert, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, frag, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program, so nothing
    // else has to remember the two shaders.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        error = "shaders " + std::string(vert) + " + " + std::string(frag) + " do not link:\n" +
                log.c_str();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetColor(GLint location, const Color& c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Steps per rounded edge of a drawn rounded box: enough for the flat-shaded look, a fraction of
// the vertices of finer steps.
constexpr int kRoundedBoxSteps = 3;

// The mesh a primitive is drawn with, and the stretch its instance gets. Shapes that scale as a
// whole (box, cylinder, cone, sphere, plane) share one mesh of unit size whatever their size, so
// they draw in one instanced call; a rounded box (its radius does not stretch) and a capsule
// (nor do its ends) keep their own, as does a shape that is flat along an axis.
struct DrawnShape {
    PrimitiveDesc mesh;
    glm::vec3 stretch{1.f};
};

// Starts from the primitive's own description and no stretch, and replaces both only when the size
// is positive on the axes that matter. A box of size (2, 1, 3) becomes the unit box stretched by
// (2, 1, 3). A zero, negative or NaN size fails the test and keeps its own mesh, which avoids a
// stretch that could not be inverted for the normals.
DrawnShape ShapeFor(const PrimitiveDesc& d) {
    DrawnShape s{d};
    switch (d.type) {
        case PrimitiveType::RoundedBox:
            s.mesh.segments = std::min(d.segments, kRoundedBoxSteps);
            return s;
        case PrimitiveType::Capsule:
            return s;
        case PrimitiveType::Plane:
            if (!(d.size.x > 0.f && d.size.z > 0.f)) return s;
            // The last two values are fixed so that descriptions of differently sized planes
            // compare equal in MeshFor and find the same mesh.
            s.mesh = {d.type, {1.f, 0.f, 1.f}, 16, 0.1f};
            s.stretch = {d.size.x, 1.f, d.size.z};
            return s;
        case PrimitiveType::Box:
        case PrimitiveType::Cylinder:
        case PrimitiveType::Cone:
        case PrimitiveType::Sphere:
            if (!(d.size.x > 0.f && d.size.y > 0.f && d.size.z > 0.f)) return s;
            // Round shapes keep their segment count, so a cylinder of 12 segments and one of 24
            // use separate meshes; boxes all get the same value.
            s.mesh = {d.type, glm::vec3(1.f), d.type == PrimitiveType::Box ? 16 : d.segments,
                      0.1f};
            s.stretch = d.size;
            return s;
    }
    return s;
}

// The six planes of the view's frustum (inward normals), from the view-projection's rows.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns first, so m[column][row] with a fixed second index gathers a row.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside when -w <= x, y, z <= w in clip space; each plane is one of those
        // inequalities, for example r3 + r0 for x >= -w. Dividing by the normal's length makes the
        // plane equation give a true distance, which Touches can compare with a radius.
        const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(glm::vec3(p[i]));
    }
    // False only when the sphere lies wholly outside a plane.
    bool Touches(const glm::vec3& centre, float radius) const {
        // With radius 1, a centre 0.5 outside a plane still passes and one 1.5 outside is
        // rejected. A sphere near a corner may pass without being visible, which costs a draw but
        // loses nothing.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// A sphere around the primitive as placed: its box's half diagonal, stretched by the transform.
float BoundingRadius(const glm::mat4& model, const glm::vec3& size) {
    // The lengths of the first three columns are the scales along the axes. With no scaling, a
    // size of (2, 3, 6) has a diagonal of 7 and so a radius of 3.5.
    const glm::vec3 half(glm::length(glm::vec3(model[0])) * size.x,
                         glm::length(glm::vec3(model[1])) * size.y,
                         glm::length(glm::vec3(model[2])) * size.z);
    return 0.5f * glm::length(half);
}

// The component lists are not limited to one scene, so membership is checked here along with the
// object's and component's active state.
bool IsDrawn(const Scene& scene, const Component* c) {
    const SceneObject* o = c->gameObject();
    return o->scene() == &scene && !o->isDestroyed() && o->activeInHierarchy() && c->enabled();
}

}  // namespace

// Owns the linked programs and remembers their uniform locations. A location of -1 means the
// program has no such uniform, and GL ignores values set through it.
struct Renderer::Programs {
    // Uniforms of a mesh program.
    struct Mesh {
        GLuint id = 0;
        GLint viewProjection = -1, toLight = -1, sun = -1, ambient = -1, texture = -1;
    };
    Mesh mesh, meshTextured;
    GLuint sky = 0, particle = 0, quad = 0;
    GLint skyTop = -1, skyBottom = -1;
    GLint particleViewProjection = -1;
    GLint quadPictureSize = -1, quadTexture = -1;

    // Also runs when Create gives up halfway, so programs not yet linked are still 0 and are
    // skipped.
    ~Programs() {
        for (GLuint p : {mesh.id, meshTextured.id, sky, particle, quad})
            if (p) glDeleteProgram(p);
    }
};

// Holds plain GL names without a destructor, so it can be copied into m_meshes; the Renderer's
// destructor frees them.
struct Renderer::GpuMesh {
    PrimitiveDesc desc;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct Renderer::Texture {
    std::string path;
    GLuint id = 0;  // 0 when it could not be loaded (logged once)
};

// One visible primitive for the current frame. The mesh is an index rather than a pointer because
// m_meshes may reallocate while items are being collected.
struct Renderer::Item {
    const MeshRenderer* renderer;
    glm::vec3 stretch;  // of the shared unit mesh to the primitive's size
    int mesh;
    GLuint texture;
    float depth;  // distance from the eye, for sorting
    uint32_t order;
};

// Returns nullptr with the error set at the first program or painter that fails; what was built by
// then is released by its owners.
std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
    const LeakScope driverAllocations;
    std::unique_ptr<Renderer> r(new Renderer());
    auto p = std::make_unique<Programs>();
    if (!(p->mesh.id = Link("mesh.vert", "mesh.frag", error))) return nullptr;
    if (!(p->meshTextured.id = Link("mesh.vert", "mesh_textured.frag", error))) return nullptr;
    if (!(p->sky = Link("sky.vert", "sky.frag", error))) return nullptr;
    if (!(p->particle = Link("particle.vert", "particle.frag", error))) return nullptr;
    if (!(p->quad = Link("quad.vert", "quad.frag", error))) return nullptr;
    for (Programs::Mesh* m : {&p->mesh, &p->meshTextured}) {
        m->viewProjection = glGetUniformLocation(m->id, "uViewProjection");
        m->toLight = glGetUniformLocation(m->id, "uToLight");
        m->sun = glGetUniformLocation(m->id, "uSun");
        m->ambient = glGetUniformLocation(m->id, "uAmbient");
        m->texture = glGetUniformLocation(m->id, "uTexture");
    }
    p->skyTop = glGetUniformLocation(p->sky, "uTop");
    p->skyBottom = glGetUniformLocation(p->sky, "uBottom");
    p->particleViewProjection = glGetUniformLocation(p->particle, "uViewProjection");
    p->quadPictureSize = glGetUniformLocation(p->quad, "uPictureSize");
    p->quadTexture = glGetUniformLocation(p->quad, "uTexture");
    r->m_programs = std::move(p);
    r->m_painter = InterfacePainter::Create(error);
    if (!r->m_painter) return nullptr;

    glGenBuffers(1, &r->m_instanceVbo);
    glGenVertexArrays(1, &r->m_skyVao);
    glGenVertexArrays(1, &r->m_particleVao);
    glGenBuffers(1, &r->m_particleVbo);
    // Attribute pointers record the array buffer bound at that moment, so both the vertex array
    // and its buffer are bound before the layout is set. The layout's 3 + 2 + 4 = 9 floats must
    // match what DrawParticles appends per vertex.
    glBindVertexArray(r->m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, r->m_particleVbo);
    PackedFloatAttributes({3, 2, 4});  // centre, corner, colour
    glBindVertexArray(0);
    r->m_opaque.reserve(256);
    r->m_transparent.reserve(64);
    return r;
}

Renderer::~Renderer() {
    const LeakScope driverAllocations;
    for (GpuMesh& m : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (Texture& t : m_textures)
        if (t.id) glDeleteTextures(1, &t.id);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
    if (m_skyVao) glDeleteVertexArrays(1, &m_skyVao);
    if (m_particleVao) glDeleteVertexArrays(1, &m_particleVao);
    if (m_particleVbo) glDeleteBuffers(1, &m_particleVbo);
}

// Returns the index of the mesh for this description, building and uploading it on the first
// request. The last hit is tried before the linear search, since neighbouring renderers often
// share a shape. Entries are only appended, so indices held by items stay valid.
int Renderer::MeshFor(const PrimitiveDesc& desc) {
    if (m_lastMesh >= 0 && m_meshes[static_cast<size_t>(m_lastMesh)].desc == desc)
        return m_lastMesh;
    for (size_t i = 0; i < m_meshes.size(); ++i)
        if (m_meshes[i].desc == desc) return m_lastMesh = static_cast<int>(i);
    const Mesh mesh = BuildPrimitive(desc);
    GpuMesh g;
    g.desc = desc;
    g.count = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // The index buffer binding belongs to the vertex array, so it must happen while g.vao is
    // bound; DrawRuns then only binds the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Per-instance attributes come from the frame's instance buffer (pointed at per draw).
    for (GLuint a = 3; a <= 11; ++a) {
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    ++m_stats.meshUploads;
    m_meshes.push_back(g);
    return m_lastMesh = static_cast<int>(m_meshes.size() - 1);
}

// Returns 0 for an empty path or a picture that cannot be loaded, and DrawRuns then uses the
// untextured program. Failures are cached too, so a bad path is neither retried nor logged in
// later frames.
unsigned Renderer::TextureFor(std::string_view resourcePath) {
    if (resourcePath.empty()) return 0;
    for (const Texture& t : m_textures)
        if (t.path == resourcePath) return t.id;
    Texture t;
    t.path = std::string(resourcePath);
    // A sprite (.svg) or a picture (.png) under the content root.
    std::optional<std::string> file;
    // The loop does not stop at the first match: when both files exist, the .png is the one
    // loaded.
    for (const char* ext : {".svg", ".png"})
        if (Resources::Exists(resourcePath, ext)) file = Resources::Resolve(resourcePath, ext);
    SDL_Surface* loaded = file ? IMG_Load(file->c_str()) : nullptr;
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("texture " + t.path + " cannot be loaded" +
                   (file ? std::string(": ") + IMG_GetError() : std::string(" (no such file)")));
    } else {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // SDL may pad its rows, so GL is told the real row length in pixels: a pitch of 40 bytes
        // is 10 pixels, even if the picture is 9 wide. It is set back to 0 below because it would
        // affect later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // No mipmaps are uploaded, and GL's default minifying filter would need them for the
        // texture to be complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        ++m_stats.textureUploads;
        SDL_FreeSurface(rgba);
    }
    m_textures.push_back(std::move(t));
    return m_textures.back().id;
}

// Draws one frame into the viewport's rectangle of the bound framebuffer. Without a camera, or
// with an empty viewport, the meshes and particles are left out and just the sky and interface
// steps run.
void Renderer::Draw(const Scene& scene, const Viewport& vp) {
    const LeakScope driverAllocations;
    m_stats.drawCalls = 0;
    m_stats.textureUploads = 0;
    m_stats.meshUploads = 0;
    m_stats.meshIndices = 0;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    // glClear obeys the depth mask and the scissor, so writing must be on, and only this
    // viewport's depth is cleared. Colour is not cleared, as the sky is drawn on every path.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.f);
    glClear(GL_DEPTH_BUFFER_BIT);
    m_skyDrawn = false;
    const Camera* camera = Camera::main();
    if (camera && vp.width > 0 && vp.height > 0) {
        const float aspect = static_cast<float>(vp.width) / static_cast<float>(vp.height);
        const glm::mat4 view = camera->viewMatrix();
        const glm::mat4 viewProjection = camera->projectionMatrix(aspect) * view;
        const glm::vec3 eye = camera->transform()->position();
        DrawMeshes(scene, viewProjection, eye);  // the sky goes in behind the opaque meshes
        // DrawMeshes returns before its sky step when nothing is visible; the flag catches that
        // case so the sky is drawn exactly once.
        if (!m_skyDrawn) DrawSky(false);
        DrawParticles(scene, view, viewProjection);
    } else {
        DrawSky(false);
    }
    // Runs even without an interface, so the uploads added below belong to this frame.
    m_painter->ResetUploads();
    if (m_interface) {
        m_painter->Begin(vp.x, vp.y, vp.width, vp.height);
        m_interface->Draw(scene, *m_painter);
        m_stats.drawCalls += m_painter->End();
    }
    m_stats.textureUploads += m_painter->textureUploads();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void Renderer::DrawSky(bool behindMeshes) {
    // Behind what is drawn: only where the depth is still the far plane's, so the pixels the
    // opaque meshes cover are not filled twice.
    if (behindMeshes) {
        glEnable(GL_DEPTH_TEST);
        // The cleared depth is 1, and a sky at that same depth would fail GL_LESS.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    } else {
        // Turning the depth test off also stops depth writes, so the cleared depth stays intact
        // for the particles.
        glDisable(GL_DEPTH_TEST);
    }
    m_skyDrawn = true;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_programs->sky);
    SetColor(m_programs->skyTop, skyTop);
    SetColor(m_programs->skyBottom, skyBottom);
    // No attributes are set up in this vertex array, so the vertex shader has to produce the three
    // corners by itself.
    glBindVertexArray(m_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
}

void Renderer::DrawMeshes(const Scene& scene, const glm::mat4& viewProjection,
                          const glm::vec3& eye) {
    // The lists are cleared but keep their capacity, so a steady scene does not allocate for them
    // each frame.
    m_opaque.clear();
    m_transparent.clear();
    const Frustum frustum(viewProjection);
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!IsDrawn(scene, r)) continue;
        const Material& m = r->material();
        if (m.baseColor.a <= 0.f) continue;  // fully transparent draws nothing
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        if (!frustum.Touches(glm::vec3(model[3]), BoundingRadius(model, r->primitive().size)))
            continue;  // out of the picture
        const DrawnShape shape = ShapeFor(r->primitive());
        // Meshes and textures are looked up only after culling, so objects out of view cause no
        // uploads. The order number counts the items collected so far: after two opaque and one
        // transparent, the next gets 3.
        Item item{r, shape.stretch, MeshFor(shape.mesh), TextureFor(m.texture),
                  glm::length(r->transform()->position() - eye),
                  static_cast<uint32_t>(m_opaque.size() + m_transparent.size())};
        (m.isTransparent() ? m_transparent : m_opaque).push_back(item);
    }
    // Opaque: grouped by texture and mesh to spare state changes; transparent: farthest first.
    std::sort(m_opaque.begin(), m_opaque.end(), [](const Item& a, const Item& b) {
        // Untextured items have texture 0 and sort first, so the opaque pass changes program at
        // most once.
        return a.texture != b.texture ? a.texture < b.texture : a.mesh < b.mesh;
    });
    // Equal depths keep the order of the renderers; a plain sort allocates nothing.
    std::sort(m_transparent.begin(), m_transparent.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });

    // Instance data of the whole frame, uploaded once: opaque runs first, then transparent ones.
    m_instances.clear();
    // An item's place in the sorted lists is its instance index, so the lists must not be
    // reordered after this. With 5 opaque items, the first transparent one is instance 5, which is
    // the offset given to DrawRuns.
    for (const Item& item : m_opaque) AppendInstance(item);
    for (const Item& item : m_transparent) AppendInstance(item);
    if (m_instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const size_t bytes = m_instances.size() * sizeof(float);
    if (bytes > m_instanceCapacity) {
        // Growing at least twofold keeps reallocations rare: from 1000 bytes, a need of 1100
        // allocates 2000 and a need of 5000 allocates 5000. The buffer does not shrink.
        m_instanceCapacity = std::max(bytes, m_instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_instances.data());

    glm::vec3 toLight = glm::normalize(glm::vec3(-0.5f, 0.8f, -0.35f));  // upper left, in front
    glm::vec3 sun(1.f);
    if (const DirectionalLight* light = DirectionalLight::Current();
        light && light->isActiveAndEnabled()) {
        // The shader wants the direction towards the light, the reverse of the light's own
        // direction.
        toLight = -light->direction();
        sun = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    const Color& ac = AmbientLight::color;
    // Uniforms belong to a program, so both get the frame's values now and DrawRuns can switch
    // between them freely.
    for (const Programs::Mesh* p : {&m_programs->mesh, &m_programs->meshTextured}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(p->toLight, 1, glm::value_ptr(toLight));
        glUniform3fv(p->sun, 1, glm::value_ptr(sun));
        glUniform3f(p->ambient, ac.r * AmbientLight::intensity, ac.g * AmbientLight::intensity,
                    ac.b * AmbientLight::intensity);
        if (p->texture >= 0) glUniform1i(p->texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the camera's view mirrors Z, which turns outward faces clockwise
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawRuns(m_opaque, 0);
    DrawSky(true);
    // DrawSky changed the depth function and turned culling off, so both are set again.
    // Transparent meshes test against the opaque depth but do not write their own, or they would
    // hide what is blended after them.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for the source so that coverage adds up: 0.5 over an opaque 1 gives 0.5 +
    // 1 * 0.5 = 1. The colour factors would give 0.75 and leave the picture partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRuns(m_transparent, m_opaque.size());
    glDepthMask(GL_TRUE);
}

// Appends 16 floats of matrix, 8 of colour and material values and 9 of normal matrix, 33 in all.
// This order and count must agree with kInstanceFloats and the offsets in DrawRuns.
void Renderer::AppendInstance(const Item& item) {
    const Material& m = item.renderer->material();
    glm::mat4 model = item.renderer->transform()->localToWorldMatrix();
    // Scaling the columns applies the stretch in the mesh's own space, before the object's
    // rotation and position.
    model[0] *= item.stretch.x;
    model[1] *= item.stretch.y;
    model[2] *= item.stretch.z;
    const float* f = glm::value_ptr(model);
    m_instances.insert(m_instances.end(), f, f + 16);
    m_instances.insert(m_instances.end(),
                       {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a,
                        m.GetFloat("scrollX"), m.GetFloat("scrollY"), m.GetFloat("emission"), 0.f});
    // Normals need the inverse transpose under uneven scaling: a stretch of 2 along x halves a
    // normal's x, keeping it perpendicular to the surface. The result is not of unit length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const float* n = glm::value_ptr(normal);
    m_instances.insert(m_instances.end(), n, n + 9);
}

// Consecutive items with the same mesh and texture go in one instanced draw.
void Renderer::DrawRuns(const std::vector<Item>& items, size_t firstInstance) {
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    GLuint program = 0;
    // Meshes 4, 4, 7 with one texture give two draws, of two instances and of one. Equal items
    // that are not adjacent are drawn separately, which preserves the back-to-front order of
    // transparent ones.
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh &&
               items[j].texture == items[i].texture)
            ++j;
        const GpuMesh& mesh = m_meshes[static_cast<size_t>(items[i].mesh)];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        // OpenGL ES 3.0 has no draw call with a first-instance argument, so the per-instance
        // pointers are moved to the run's first instance instead.
        const size_t base = (firstInstance + i) * kInstanceFloats * sizeof(float);
        for (GLuint a = 0; a < 6; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
        // The normal matrix starts after the six groups of four, at float 24, and takes three
        // floats per column.
        for (GLuint a = 0; a < 3; ++a)
            glVertexAttribPointer(
                9 + a, 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(base + (24 + a * 3) * sizeof(float)));
        const GLuint wanted = items[i].texture ? m_programs->meshTextured.id : m_programs->mesh.id;
        if (wanted != program) glUseProgram(program = wanted);
        if (items[i].texture) glBindTexture(GL_TEXTURE_2D, items[i].texture);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        m_stats.meshIndices += static_cast<int64_t>(mesh.count) * static_cast<int64_t>(j - i);
        ++m_stats.drawCalls;
        i = j;
    }
}

void Renderer::DrawParticles(const Scene& scene, const glm::mat4& view,
                             const glm::mat4& viewProjection) {
    m_particleVertices.clear();
    // The camera's right and up in the world: the rows of the view's rotation.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleEmitter* e : ParticleEmitter::All()) {
        if (!IsDrawn(scene, e)) continue;
        for (const Particle& particle : e->particles()) {
            const Color c = e->ColorAt(particle);
            const float half = e->SizeAt(particle) * 0.5f;
            if (c.a <= 0.f || half <= 0.f) continue;
            // Two triangles make a square that faces the camera. A particle of size 1 has half =
            // 0.5, so its corners lie 0.5 along right and up from its centre; the raw -1 or 1
            // corner goes along for the shader.
            for (const auto& k : kCorners) {
                const glm::vec3 pos =
                    particle.position + right * (k[0] * half) + up * (k[1] * half);
                m_particleVertices.insert(m_particleVertices.end(),
                                          {pos.x, pos.y, pos.z, k[0], k[1], c.r, c.g, c.b, c.a});
            }
        }
    }
    if (m_particleVertices.empty()) return;
    glUseProgram(m_programs->particle);
    glUniformMatrix4fv(m_programs->particleViewProjection, 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    const size_t bytes = m_particleVertices.size() * sizeof(float);
    if (bytes > m_particleCapacity) {
        m_particleCapacity = std::max(bytes, m_particleCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_particleCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_particleVertices.data());
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are hidden by nearer opaque meshes but write no depth, so they do not cut into
    // each other; they are blended in emitter order, without sorting. Writing is turned on again
    // afterwards because the next depth clear depends on it.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_particleVertices.size() / 9));
    ++m_stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::ClearWindow(int width, int height) {
    const LeakScope driverAllocations;
    // The window's framebuffer stays bound afterwards, so an off-screen target must be bound again
    // before drawing to it. The scissor is turned off so that the clear reaches the whole window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Fills rgba with tightly packed rows, top row first, as WritePng expects. The viewport's width
// and height must not be negative, since they are converted to unsigned sizes.
void Renderer::ReadPixels(const Viewport& vp, std::vector<uint8_t>& rgba) {
    const LeakScope driverAllocations;
    const size_t row = static_cast<size_t>(vp.width) * 4;
    rgba.resize(row * static_cast<size_t>(vp.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp.x, vp.y, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; pictures top-down.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle: for height 5, rows 0 and 4, then 1 and 3,
    // while row 2 stays in place.
    for (int y = 0; y < vp.height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(vp.height - 1 - y) * row;
        std::copy(a, a + row, tmp.begin());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
}

}  // namespace platform::gl
