/*
 * Draws a frame with OpenGL as lit, instanced meshes, alpha-blended sprites and a flat interface
 * on top. The constructor builds the programs, the mesh buffers and an instance buffer that the
 * meshes share, so it needs a current GL context, as do drawing, reading back and destruction.
 * Draw first brings the atlas textures up to date, since later steps bind them by page index, then
 * runs each camera pass (clear, meshes, sprites), and last the interface over the whole screen.
 * Surface pixels outside the game's screen are cleared to black, and the screen is centred by an
 * offset added to each viewport. Buffers and the instance list keep their room from frame to
 * frame.
 */
#include "platform/sdl/GlRenderDevice.h"

// Has to come before glext.h, which declares the newer GL calls as plain functions only when this
// is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <optional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/services/Log.h"

namespace {
// Lit per vertex: the shapes are flat-sided primitives, so this looks the
// same as per pixel and leaves the fragment stage (the cost of a software
// rasterizer at phone resolutions) a multiply.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aClip0;  // the instance's model-view-projection, by columns
layout(location = 3) in vec4 aClip1;
layout(location = 4) in vec4 aClip2;
layout(location = 5) in vec4 aClip3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
// 1 on the mesh's second copy, the outline: each shape's back faces (wound the
// other way round, so that culling keeps them) pushed out from its centre by
// uOutline (clip units per axis), in one dark colour: what shows round the
// shape is a bold outline, as the icons have.
layout(location = 10) in float aOutline;
uniform vec3 uToLight;
uniform float uAmbient;
uniform vec4 uTexRect;
uniform vec2 uOutline;
uniform vec4 uOutlineColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out float vOutline;
#endif
void main() {
    vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float light = min(uAmbient + (1.0 - uAmbient) * max(dot(normal, uToLight), 0.0), 1.0);
    vColor = vec4(aColor.rgb * light, aColor.a);
#ifdef TEXTURED
    // A planar projection along the face's dominant axis of the unit mesh.
    vec3 n = abs(aNormal);
    vec2 p = n.x > n.y && n.x > n.z ? aPosition.zy : (n.y > n.z ? aPosition.xz : aPosition.xy);
    vUv = uTexRect.xy + (p + 0.5) * uTexRect.zw;
    vOutline = aOutline;
#endif
    mat4 toClip = mat4(aClip0, aClip1, aClip2, aClip3);
    gl_Position = toClip * vec4(aPosition, 1.0);
    if (aOutline > 0.5) {
        // From the shape's centre rather than along the face normals, so that the corners close.
        vec3 out3 = length(aPosition) > 0.0 ? aPosition : aNormal;
        vec2 away = (toClip * vec4(out3, 0.0)).xy;
        if (dot(away, away) > 1e-12) gl_Position.xy += normalize(away) * uOutline * gl_Position.w;
        vColor = uOutlineColor;
    }
}
)";

// Textured meshes have a program of their own (TEXTURED defined), so that
// the plain ones, nearly all of them, never pay for a texture fetch.
constexpr const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef TEXTURED
in vec2 vUv;
in float vOutline;
uniform sampler2D uTexture;
#endif
void main() {
#ifdef TEXTURED
    fragColor = vOutline > 0.5 ? vColor : vColor * texture(uTexture, vUv);
#else
    fragColor = vColor;
#endif
}
)";

// Serves both the sprites in the world and the interface: the vertices arrive already placed, and
// only the matrix differs, a camera's or a projection in screen pixels.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
    if (fragColor.a <= 0.0) discard;
}
)";

// Logs the driver's reason when a shader or program did not build.
void LogFailure(GLuint object, GLenum status, void (*get)(GLuint, GLenum, GLint*),
                void (*info)(GLuint, GLsizei, GLsizei*, GLchar*), const char* what) {
    // Starts at 0, so a query that writes nothing counts as a failure and is logged.
    GLint ok = 0;
    get(object, status, &ok);
    if (ok) return;
    // Zero-filled, so the text is terminated even if the driver writes nothing; a longer log is
    // cut to 2047 characters.
    std::array<char, 2048> log{};
    info(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::Error(std::string(what) + log.data());
}

// Returns the shader's name even when compiling failed: the failure is only logged, and linking
// goes on with it, which then logs a failure of its own.
GLuint Compile(GLenum kind, bool es, const char* defines, const char* body) {
    // GLSL wants the version line before anything else, so the defines go between it and the body.
    // The ES dialect also needs a default float precision in fragment shaders, which the desktop
    // one does not.
    const std::string source =
        std::string(es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + defines + body;
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    LogFailure(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "GL shader: ");
    return shader;
}

// Both stages get the same defines, because what the vertex shader puts out must match what the
// fragment shader takes in.
GLuint Link(bool es, const char* defines, const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, es, defines, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, es, defines, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion, so the program keeps working and the shaders
    // go when it is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    LogFailure(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "GL program: ");
    return program;
}

// A shape's triangles, then its outline: the same triangles wound the other way.
struct MeshBuffers {
    // Plain GL names with no destructor, so copies are harmless and the device's own destructor
    // has to free them.
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;  // of the shape alone; twice that with the outline
};

// A stream of triangles: one vertex and one index buffer refilled each draw.
struct TriangleBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    size_t vertexBytes = 0, indexBytes = 0;  // what each buffer holds room for
};

// Refills a bound buffer, growing it only when the data outgrows it, so that
// a steady frame allocates nothing in the driver.
void Refill(GLenum target, size_t& capacity, const void* data, size_t bytes) {
    // Growth at least doubles: with room for 1000 bytes, 1200 bytes make it 2000, while 5000 make
    // it 5000. Allocating drops the old contents, which is fine because the whole data is written
    // again just below. The capacity has to belong to the buffer now bound to `target`.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    // An empty list may have a null data pointer, and there is nothing to send anyway.
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// A mesh program with its uniform locations, looked up once after linking. A location of -1 means
// that the variant does not use the uniform, as with uTexRect and uTexture in the plain one, and
// GL silently ignores a value set there.
struct MeshProgram {
    GLuint program = 0;
    GLint toLight = -1, ambient = -1, texRect = -1, texture = -1, outline = -1, outlineColor = -1;

    MeshProgram() = default;
    MeshProgram(bool es, const char* defines) : program(Link(es, defines, kMeshVertex, kMeshFragment)) {
        toLight = glGetUniformLocation(program, "uToLight");
        ambient = glGetUniformLocation(program, "uAmbient");
        texRect = glGetUniformLocation(program, "uTexRect");
        texture = glGetUniformLocation(program, "uTexture");
        outline = glGetUniformLocation(program, "uOutline");
        outlineColor = glGetUniformLocation(program, "uOutlineColor");
    }
    // Makes it current with the pass's light (the camera is in each instance) and outline width.
    void Use(const CameraPass& pass, const glm::vec2& outlineWidth) const {
        // Uniform calls act on the current program, and each program keeps its own values, so both
        // variants need this in every pass that uses them.
        glUseProgram(program);
        glUniform3fv(toLight, 1, glm::value_ptr(pass.toLight));
        glUniform1f(ambient, pass.ambient);
        glUniform1i(texture, 0);
        glUniform2fv(outline, 1, glm::value_ptr(outlineWidth));
        glUniform4f(outlineColor, 0.231f, 0.165f, 0.102f, 1);
    }
};
}  // namespace

struct GlRenderDevice::State {
    MeshProgram plainMeshes, texturedMeshes;
    GLuint quadProgram = 0;
    GLint quadViewProjection = -1, quadTexture = -1;
    // The sizes are the numbers of detail levels and shapes, and the enumerators' values serve
    // directly as indices; a new shape or detail needs these sizes and the constructor's loops to
    // grow.
    std::array<std::array<MeshBuffers, 5>, 2> meshes;  // by detail, then by shape
    // One buffer for the instances of all meshes, refilled once per camera pass; `instanceBytes`
    // is the room it has.
    GLuint instances = 0;
    size_t instanceBytes = 0;
    TriangleBuffers triangles;
    // One texture per atlas page, at the same index as the page, so a page number from a batch or
    // run finds its texture directly.
    std::vector<GLuint> pages;
    glm::ivec2 surface{1, 1};
    // A member rather than a local so that clearing it keeps its memory for the next pass.
    std::vector<float> instanceData;
};

namespace {
// Builds a static vertex array holding the shape and its outline copy in one pair of buffers, so
// that a single draw call can cover both or stop after the shape. The instance attributes are
// switched on here but get their addresses from PointInstances at each draw.
MeshBuffers MakeMesh(PrimitiveMesh kind, MeshDetail detail, GLuint instances) {
    const MeshData& data = PrimitiveMeshData(kind, detail);
    // Position, normal and the outline flag: the shape's vertices, then the outline's copy of them.
    constexpr int kFloats = 7;
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 2 * kFloats);
    for (float outline : {0.0f, 1.0f}) {
        for (size_t i = 0; i < data.positions.size(); ++i) {
            for (int k = 0; k < 3; ++k) interleaved.push_back(data.positions[i][k]);
            for (int k = 0; k < 3; ++k) interleaved.push_back(data.normals[i][k]);
            interleaved.push_back(outline);
        }
    }
    std::vector<uint32_t> indices = data.indices;
    const auto copy = static_cast<uint32_t>(data.positions.size());
    // Swapping the last two corners reverses the winding. With 24 vertices, triangle (0, 1, 2)
    // gives the outline triangle (24, 26, 25), which refers to the second copy of the vertices.
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3)
        indices.insert(indices.end(), {data.indices[i] + copy, data.indices[i + 2] + copy, data.indices[i + 1] + copy});
    MeshBuffers mesh;
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei kStride = kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
    glGenBuffers(1, &mesh.indices);
    // The index buffer binding is stored in the vertex array, so this must happen while the mesh's
    // own is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Counted from the source data, not from the doubled list, since the draw multiplies by two
    // itself when it wants the outline.
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // Attributes 2 to 9 are the four clip matrix columns, the colour and the three normal matrix
    // columns. A divisor of 1 moves them on once per instance instead of once per vertex.
    for (GLuint attribute = 2; attribute <= 9; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    return mesh;
}

// Points the instance attributes at the batch that starts `offset` bytes into the instance buffer.
// An instance: model to clip space (the camera's matrix applied once per
// instance rather than per vertex), the colour, the normal matrix (columns).
constexpr size_t kInstanceFloats = 16 + 4 + 9;

// Needs the mesh's vertex array bound and the instance buffer bound to GL_ARRAY_BUFFER, as each
// pointer call records both. Moving the pointers stands in for a base instance in the draw call,
// which GL 3.3 and ES 3.0 do not have. An instance takes 29 floats, 116 bytes, so a batch after
// three instances starts at 348 and its first colour lies at 348 + 64 = 412.
void PointInstances(size_t offset) {
    constexpr GLsizei kStride = kInstanceFloats * sizeof(float);
    const auto at = [offset](size_t floats) { return reinterpret_cast<void*>(offset + floats * sizeof(float)); };
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, kStride, at(column * 4));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kStride, at(16));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, kStride, at(20 + column * 3));
}

// The buffers get no storage here; the first Refill allocates it. Later growth keeps the same
// buffer names, so the attribute pointers recorded here stay valid.
TriangleBuffers MakeTriangleBuffers() {
    TriangleBuffers buffers;
    glGenVertexArrays(1, &buffers.vao);
    glBindVertexArray(buffers.vao);
    glGenBuffers(1, &buffers.vertices);
    glGenBuffers(1, &buffers.indices);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return buffers;
}
}  // namespace

GlRenderDevice::GlRenderDevice(bool es) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.plainMeshes = MeshProgram(es, "");
    s.texturedMeshes = MeshProgram(es, "#define TEXTURED 1\n");
    s.quadProgram = Link(es, "", kQuadVertex, kQuadFragment);
    s.quadViewProjection = glGetUniformLocation(s.quadProgram, "uViewProjection");
    s.quadTexture = glGetUniformLocation(s.quadProgram, "uTexture");
    // Made before the meshes, because MakeMesh takes its name.
    glGenBuffers(1, &s.instances);
    for (size_t detail = 0; detail < 2; ++detail)
        for (size_t kind = 0; kind < 5; ++kind)
            s.meshes[detail][kind] =
                MakeMesh(static_cast<PrimitiveMesh>(kind), static_cast<MeshDetail>(detail), s.instances);
    s.triangles = MakeTriangleBuffers();
}

GlRenderDevice::~GlRenderDevice() {
    State& s = *m_state;
    for (const auto& set : s.meshes) {
        for (const MeshBuffers& mesh : set) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vertices);
            glDeleteBuffers(1, &mesh.indices);
        }
    }
    glDeleteVertexArrays(1, &s.triangles.vao);
    glDeleteBuffers(1, &s.triangles.vertices);
    glDeleteBuffers(1, &s.triangles.indices);
    glDeleteBuffers(1, &s.instances);
    if (!s.pages.empty()) glDeleteTextures(static_cast<GLsizei>(s.pages.size()), s.pages.data());
    glDeleteProgram(s.plainMeshes.program);
    glDeleteProgram(s.texturedMeshes.program);
    glDeleteProgram(s.quadProgram);
}

// Only stores the size, which the next Draw or read-back uses. The floor of 1 keeps a window of no
// size from giving an empty surface.
void GlRenderDevice::SetSurfaceSize(int width, int height) {
    m_state->surface = {std::max(width, 1), std::max(height, 1)};
}

namespace {
// Page i belongs to texture i: a page past the end of the list gets a new texture with its full
// contents, an older one only its changed rows. The changed range is read here but not reset.
void UploadPages(std::vector<GLuint>& textures, const std::vector<AtlasPage>& pages) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool fresh = i >= textures.size();
        if (fresh) {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // Without mipmaps the default minifying filter would leave the texture incomplete, so
            // linear filtering has to be set.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureAtlas::kPageSize, TextureAtlas::kPageSize, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pages[i].rgba.data());
            textures.push_back(texture);
            continue;
        }
        const AtlasPage& page = pages[i];
        // The range runs from dirtyTop up to but not including dirtyBottom, so equal bounds mean
        // nothing changed. Rows 10 to 14 upload four rows, starting 10 full rows into the pixels.
        if (page.dirtyTop >= page.dirtyBottom) continue;
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        const size_t rowBytes = size_t{TextureAtlas::kPageSize} * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, TextureAtlas::kPageSize, page.dirtyBottom - page.dirtyTop,
                        GL_RGBA, GL_UNSIGNED_BYTE, page.rgba.data() + rowBytes * size_t(page.dirtyTop));
    }
}
}  // namespace

void GlRenderDevice::Draw(const RenderFrame& frame, const std::vector<AtlasPage>& pages) {
    State& s = *m_state;
    m_stats = {};
    UploadPages(s.pages, pages);
    // Centres the screen: a 750 by 1000 screen on a 1000 by 1000 surface starts at (125, 0). An
    // odd difference leaves the spare pixel on the right or top.
    const glm::ivec2 offset = (s.surface - frame.screen) / 2;

    // The letterbox: black wherever the game's screen leaves the surface (cleared whole only then).
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, s.surface.x, s.surface.y);
    if (frame.screen != s.surface) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A clear ignores the viewport but obeys the scissor, so this is what keeps each camera's
    // clear within its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    // Alpha has factors of its own so that blending over an opaque pixel leaves it opaque: source
    // alpha 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    // Uploads a list and draws its runs in order, one call each, since a run uses a single atlas
    // page. The caller sets depth, culling and blending first. Refilling the same buffers for the
    // next list does not disturb draws already issued, because GL carries out commands as if in
    // order.
    const auto drawTriangles = [&](const TriangleList& list, const glm::mat4& viewProjection) {
        if (list.runs().empty()) return;
        glUseProgram(s.quadProgram);
        glUniformMatrix4fv(s.quadViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(s.quadTexture, 0);
        // Bound before the refills, because the index buffer that Refill writes to is the one this
        // vertex array holds.
        glBindVertexArray(s.triangles.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.triangles.vertices);
        Refill(GL_ARRAY_BUFFER, s.triangles.vertexBytes, list.vertices().data(),
               list.vertices().size() * sizeof(Vertex));
        Refill(GL_ELEMENT_ARRAY_BUFFER, s.triangles.indexBytes, list.indices().data(),
               list.indices().size() * sizeof(uint32_t));
        for (const TriangleRun& run : list.runs()) {
            glBindTexture(GL_TEXTURE_2D, s.pages[static_cast<size_t>(run.page)]);
            // With 32-bit indices, a run whose first index is 6 starts 24 bytes into the buffer.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t{run.firstIndex} * sizeof(uint32_t)));
            ++m_stats.drawCalls;
            m_stats.triangles += run.indexCount / 3;
        }
        glBindVertexArray(0);
    };

    for (const CameraPass& pass : frame.cameras) {
        const glm::ivec4 v{pass.viewport.x + offset.x, pass.viewport.y + offset.y, pass.viewport.z, pass.viewport.w};
        glViewport(v.x, v.y, v.z, v.w);
        glScissor(v.x, v.y, v.z, v.w);
        glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, 1);
        // A clear leaves the depth buffer untouched while depth writes are off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Meshes are wound counter-clockwise in the left-handed world, which reaches the screen mirrored.
        glFrontFace(GL_CW);

        // Gathers the instances of all batches in batch order and uploads them once. The draw loop
        // below steps through the buffer in that same order, so the two loops must stay in
        // agreement.
        s.instanceData.clear();
        for (const MeshBatch& batch : pass.meshes) {
            for (const MeshInstance& instance : batch.instances) {
                const glm::mat4 clip = pass.viewProjection * instance.model;
                const float* m = glm::value_ptr(clip);
                s.instanceData.insert(s.instanceData.end(), m, m + 16);
                const float* c = glm::value_ptr(instance.color);
                s.instanceData.insert(s.instanceData.end(), c, c + 4);
                // Normals go through the inverse transpose so that scaled shapes keep them square to the faces.
                const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(instance.model)));
                const float* n = glm::value_ptr(normal);
                s.instanceData.insert(s.instanceData.end(), n, n + 9);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, s.instances);
        Refill(GL_ARRAY_BUFFER, s.instanceBytes, s.instanceData.data(), s.instanceData.size() * sizeof(float));
        // Outlines about 1/300 of the screen's width.
        const float outline = std::max(1.0f, static_cast<float>(v.z) / 300.0f);
        // Pixels to clip units: clip space spans 2 across the viewport. In one of 1200 by 2000 the
        // outline is 4 pixels, so 8/1200 across and 8/2000 up, which gives the same thickness on
        // both axes. The shader multiplies by w to cancel the perspective divide.
        const glm::vec2 outlineWidth{2 * outline / static_cast<float>(v.z), 2 * outline / static_cast<float>(v.w)};
        glCullFace(GL_BACK);
        // Each run of batches that draw alike goes out as one instanced draw, which
        // starts `offsetBytes` into the instance buffer: an opaque shape with its
        // outline, a transparent one (blended, not writing depth) without.
        const MeshProgram* current = nullptr;
        // Empty at first, so it differs from both true and false and the first batch always sets
        // the blend state.
        std::optional<bool> blending;
        size_t offsetBytes = 0;
        for (size_t first = 0; first < pass.meshes.size();) {
            const MeshBatch& batch = pass.meshes[first];
            // Only neighbouring batches are joined, which keeps the drawing order that blending
            // depends on. Batches of 3 and 2 alike, then a different one of 4, give a draw of 5
            // instances at offset 0 and one of 4 at 5 * 116 = 580 bytes.
            size_t count = batch.instances.size(), end = first + 1;
            for (; end < pass.meshes.size() && DrawAlike(batch, pass.meshes[end]); ++end)
                count += pass.meshes[end].instances.size();
            if (blending != batch.transparent) {
                blending = batch.transparent;
                if (batch.transparent) {
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
            const MeshProgram* program = batch.textured ? &s.texturedMeshes : &s.plainMeshes;
            if (program != current) (current = program)->Use(pass, outlineWidth);
            // Comes after Use, since the rectangle must go to the current program. It is sent as
            // corner and size, so the shader's 0 to 1 face coordinates scale straight into the
            // atlas region.
            if (batch.textured) {
                const AtlasRegion& r = batch.texture;
                glUniform4f(program->texRect, r.uvMin.x, r.uvMin.y, r.uvMax.x - r.uvMin.x, r.uvMax.y - r.uvMin.y);
                glBindTexture(GL_TEXTURE_2D, s.pages[static_cast<size_t>(r.page)]);
            }
            const MeshBuffers& mesh = s.meshes[static_cast<size_t>(batch.detail)][static_cast<size_t>(batch.mesh)];
            glBindVertexArray(mesh.vao);
            glBindBuffer(GL_ARRAY_BUFFER, s.instances);
            PointInstances(offsetBytes);
            // The shape's indices come first, so the plain count leaves the outline off. An opaque
            // shape has written its depth by the time its outline is drawn, which hides all but
            // the rim; a transparent one writes none, and the outline would paint over it.
            const GLsizei indices = batch.transparent ? mesh.indexCount : 2 * mesh.indexCount;
            glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
            ++m_stats.drawCalls;
            m_stats.triangles += static_cast<long>(indices / 3) * static_cast<long>(count);
            offsetBytes += count * kInstanceFloats * sizeof(float);
            first = end;
        }
        glBindVertexArray(0);

        // Sprites are drawn from either side. Depth testing is still on, so nearer opaque meshes
        // hide them, but they write no depth and so blend over one another in list order.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        drawTriangles(pass.sprites, pass.viewProjection);
        glDepthMask(GL_TRUE);
    }

    // The interface ignores the depth left by the cameras and covers them in list order. Its
    // coordinates are screen pixels with the origin at the bottom left and y upwards.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glViewport(offset.x, offset.y, frame.screen.x, frame.screen.y);
    glScissor(offset.x, offset.y, frame.screen.x, frame.screen.y);
    drawTriangles(frame.ui,
                  glm::ortho(0.0f, static_cast<float>(frame.screen.x), 0.0f, static_cast<float>(frame.screen.y)));
    glDisable(GL_SCISSOR_TEST);
}

// Reads the whole surface, black bars included, as rows from the top. It has to run after drawing
// and before the buffers are swapped, since a swap leaves the back buffer's contents undefined.
RgbaImage GlRenderDevice::ReadBackBuffer() {
    const glm::ivec2 size = m_state->surface;
    RgbaImage image{size.x, size.y, std::vector<uint8_t>(size_t(size.x) * size.y * 4)};
    std::vector<uint8_t> rows(image.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run from the bottom.
    const size_t stride = size_t(size.x) * 4;
    // In an image three rows high, row 0 is copied from GL's row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&rows[size_t(size.y - 1 - y) * stride], stride, &image.pixels[size_t(y) * stride]);
    // Makes the picture opaque whatever alpha the drawing left in the buffer.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}
