/*
 * Draws frames with OpenGL into an off-screen buffer, which can then be copied to the window or
 * read back. Create builds the programs and shared objects; each frame then runs BeginFrame, a
 * BeginPass with its Draw calls for every pass, and EndFrame. Meshes and textures are uploaded
 * when first drawn and again when their version changes. Outline draws are only queued; the next
 * BeginPass or EndFrame paints them. The calls share one State and need the device's GL context to
 * be current.
 */
#include "engine/render/GlRenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/GlInternal.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstring>

namespace engine {

using gl::MeshBuffers;
using gl::Program;
using gl::TextureObject;

// Everything the device keeps between calls. view and light are copies that stay in force until a
// later pass supplies new ones.
struct GlRenderDevice::State {
    unsigned serial = 0;
    bool presentToWindow = false;
    // The shadow program also draws the silhouettes in FlushOutlines.
    Program mesh, batch, shadow, outline;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    // Side of the square shadow map in texels; the texture and the shadow viewport must both use
    // it.
    int shadowSize = 2048;
    GLuint batchVao = 0, batchVbo = 0, batchEbo = 0;
    GLuint white = 0;
    FrameSetup frame;
    PassSetup pass;
    ViewSetup view;
    LightSetup light;
    // Set once a shadow pass has begun in this frame. Without it, lit draws would sample a map
    // left from an earlier frame.
    bool shadowReady = false;
    bool errorReported = false;
    // Copies of the queued items. The mesh pointers inside are valid only until the frame ends, so
    // the queue must be emptied by then.
    std::vector<DrawItem> outlineItems;
    // Reused between uploads to save an allocation for each mesh.
    std::vector<uint8_t> meshScratch;

    ~State() {
        // When a newer device is live, these names belong to another context, and deleting them
        // could destroy that device's objects.
        if (serial != gl::g_liveSerial)
            return;
        // GL ignores the name 0 in deletes, so a State that Create left half built can go through
        // here as well.
        for (Program* p : {&mesh, &batch, &shadow, &outline})
            glDeleteProgram(p->id);
        glDeleteFramebuffers(1, &frameFbo);
        glDeleteTextures(1, &frameColor);
        glDeleteRenderbuffers(1, &frameDepth);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowMap);
        glDeleteVertexArrays(1, &batchVao);
        glDeleteBuffers(1, &batchVbo);
        glDeleteBuffers(1, &batchEbo);
        glDeleteTextures(1, &white);
        // Serials start at 1, so after this no mesh or texture record matches the live serial.
        gl::g_liveSerial = 0;
    }
};

namespace {

// The interleaved layout sent to the vertex buffer: 12 + 12 + 8 + 4 = 36 bytes. The attribute
// pointers in UploadMesh repeat the component counts and types, so both must change together.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// A negative location means the program has no such uniform. GL_FALSE makes GL read the matrix as
// column-major.
void SetMatrix4(GLint location, const Matrix4x4& m) {
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, m.Data());
}

void SetColor(GLint location, Color c) {
    if (location >= 0)
        glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Keeps normals perpendicular to their surface under uneven scale: a model scaled by (2, 1, 1)
// gives a matrix with the diagonal (0.5, 1, 1). The location is tested first to save the
// inversion.
void SetNormalMatrix(GLint location, const Matrix4x4& model) {
    if (location < 0)
        return;
    // Inverse transpose of the upper 3x3, column-major: n(row, col) = inverse(col, row).
    Matrix4x4 inv = model.Inverse();
    float n[9];
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            n[col * 3 + row] = inv(col, row);
    glUniformMatrix3fv(location, 1, GL_FALSE, n);
}

// Brings the mesh's GPU copy up to date. The buffers are made once per device, their contents are
// replaced whenever the version differs, and an up-to-date mesh costs only the two comparisons.
void UploadMesh(const Mesh& mesh, std::vector<uint8_t>& scratch) {
    auto* buffers = static_cast<MeshBuffers*>(mesh.Gpu().Get());
    if (!buffers || buffers->serial != gl::g_liveSerial) {
        auto fresh = std::make_unique<MeshBuffers>();
        fresh->serial = gl::g_liveSerial;
        fresh->version = 0;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ebo);
        // The vertex array must be bound first: it records the element buffer binding, while the
        // array buffer is captured by each glVertexAttribPointer call.
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ebo);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        // The raw pointer is taken before ownership moves into the mesh's handle, which keeps the
        // buffers from here on.
        buffers = fresh.get();
        mesh.Gpu().Set(std::move(fresh));
    }
    if (buffers->version == mesh.Version())
        return;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    // One record for each position; the other arrays may be shorter or empty. Missing normals
    // become up, missing coordinates zero and missing colours white.
    scratch.resize(v.size() * sizeof(MeshVertex));
    for (size_t i = 0; i < v.size(); ++i) {
        MeshVertex mv{};
        mv.position[0] = v[i].x;
        mv.position[1] = v[i].y;
        mv.position[2] = v[i].z;
        Vector3 normal = i < n.size() ? n[i] : Vector3::Up();
        mv.normal[0] = normal.x;
        mv.normal[1] = normal.y;
        mv.normal[2] = normal.z;
        Vector2 t = i < uv.size() ? uv[i] : Vector2::Zero();
        mv.uv[0] = t.x;
        mv.uv[1] = t.y;
        Color32 c = i < colors.size() ? colors[i] : Color32(255, 255, 255, 255);
        mv.color[0] = c.r;
        mv.color[1] = c.g;
        mv.color[2] = c.b;
        mv.color[3] = c.a;
        std::memcpy(scratch.data() + i * sizeof(MeshVertex), &mv, sizeof mv);
    }
    // Binding the vertex array also brings back this mesh's element buffer, which the index
    // uploads below write to.
    glBindVertexArray(buffers->vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size()), scratch.data(), GL_STATIC_DRAW);
    // All sub-meshes share one index buffer, so its full size is needed before any part is filled.
    // With 6 and 3 indices it is 36 bytes, and the parts start at bytes 0 and 24.
    size_t total = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        total += mesh.GetTriangles(s).size();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(uint32_t)), nullptr,
                 GL_STATIC_DRAW);
    buffers->subMeshes.clear();
    size_t offset = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(tris.size() * sizeof(uint32_t)), tris.data());
        buffers->subMeshes.push_back({static_cast<GLsizei>(tris.size()), offset});
        offset += tris.size() * sizeof(uint32_t);
    }
    // Recorded last, once vertices, indices and ranges all match this version.
    buffers->version = mesh.Version();
}

// Returns the GL name to draw with, creating and uploading the texture when needed. It binds the
// texture on the active unit, so the caller selects the unit first; for a null texture it returns
// the fallback and binds nothing.
GLuint TextureName(const Texture2D* texture, GLuint fallback) {
    if (!texture)
        return fallback;
    auto* object = static_cast<TextureObject*>(texture->Gpu().Get());
    if (!object || object->serial != gl::g_liveSerial) {
        auto fresh = std::make_unique<TextureObject>();
        fresh->serial = gl::g_liveSerial;
        fresh->version = 0;
        glGenTextures(1, &fresh->name);
        object = fresh.get();
        texture->Gpu().Set(std::move(fresh));
    }
    glBindTexture(GL_TEXTURE_2D, object->name);
    // Filter and wrap modes are applied together with the pixels, only when the version has moved.
    if (object->version != texture->Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->GetPixels32().data());
        const GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
        // setting the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = texture->wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        object->version = texture->Version();
    }
    return object->name;
}

// On failure the id stays 0 and the log names the shader through `what`; uniforms are looked up
// only in a program that linked.
bool LinkProgram(Program& program, const char* vertex, const char* fragment, const char* what) {
    std::string error;
    program.id = gl::BuildProgram(vertex, fragment, error);
    if (!program.id) {
        LogError(fmt::format("OpenGL renderer: the {} shader does not build: {}", what, error));
        return false;
    }
    gl::FindUniforms(program);
    return true;
}

} // namespace

// Needs a current GL context. Returns null, with an error logged, when the context is too old or a
// shader does not build.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(bool presentToWindow) {
    // epoxy gives the version as ten times the major number plus the minor: 3.2 is 32 and is
    // refused, 3.3 is 33 and passes.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        LogError(fmt::format("OpenGL renderer: needs desktop OpenGL 3.3, the context offers {}.{}",
                             epoxy_gl_version() / 10, epoxy_gl_version() % 10));
        return nullptr;
    }
    static unsigned serials = 0;
    auto state = std::make_unique<State>();
    state->serial = ++serials;
    // Made live before the programs are built, so that the early return below lets ~State delete
    // those already linked.
    gl::g_liveSerial = state->serial;
    state->presentToWindow = presentToWindow;
    if (!LinkProgram(state->mesh, gl::kMeshVertex, gl::kMeshFragment, "mesh") ||
        !LinkProgram(state->batch, gl::kBatchVertex, gl::kBatchFragment, "batch") ||
        !LinkProgram(state->shadow, gl::kShadowVertex, gl::kShadowFragment, "shadow") ||
        !LinkProgram(state->outline, gl::kOutlineVertex, gl::kOutlineFragment, "outline"))
        return nullptr;

    // A single white texel, bound for draws that have no texture so that the shader always has one
    // to sample.
    glGenTextures(1, &state->white);
    glBindTexture(GL_TEXTURE_2D, state->white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &state->shadowMap);
    glBindTexture(GL_TEXTURE_2D, state->shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, state->shadowSize, state->shadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // With the compare mode set below, a lookup returns the result of a depth comparison instead
    // of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Outside the map the border reads as the farthest depth, so the LEQUAL comparison passes and
    // nothing beyond the map is shadowed.
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &state->shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, state->shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, state->shadowMap, 0);
    // The buffer has no colour attachment; OpenGL 3.3 calls it incomplete unless drawing and
    // reading colour are both turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &state->batchVao);
    glGenBuffers(1, &state->batchVbo);
    glGenBuffers(1, &state->batchEbo);
    // The vertex array for generated geometry. Its attribute setup is fixed here and each batch
    // draw only refills the two buffers. Location 1, the normal, stays disabled because
    // BatchVertex has none.
    glBindVertexArray(state->batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, state->batchVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->batchEbo);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    // Unbound so that a later element buffer binding cannot replace the one recorded in the batch
    // vertex array.
    glBindVertexArray(0);

    glFrontFace(GL_CW); // the engine's meshes wind clockwise seen from the front
    glCullFace(GL_BACK);
    return std::unique_ptr<GlRenderDevice>(new GlRenderDevice(std::move(state)));
}

GlRenderDevice::GlRenderDevice(std::unique_ptr<State> state) : _state(std::move(state)) {}

// Defined here because unique_ptr needs the complete State type to delete it.
GlRenderDevice::~GlRenderDevice() = default;

namespace {

// Makes the off-screen buffer on the first frame and resizes its storage when the frame size
// changes, keeping the same GL names. A frame of unchanged size returns at once.
void EnsureFrameBuffer(GlRenderDevice::State& s, int width, int height) {
    if (s.frameFbo && s.frameWidth == width && s.frameHeight == height)
        return;
    if (!s.frameFbo) {
        glGenFramebuffers(1, &s.frameFbo);
        glGenTextures(1, &s.frameColor);
        glGenRenderbuffers(1, &s.frameDepth);
    }
    glBindTexture(GL_TEXTURE_2D, s.frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, s.frameDepth);
    // The depth buffer carries 8 stencil bits because FlushOutlines marks its silhouettes there.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogError(fmt::format("OpenGL renderer: the {}x{} frame buffer is incomplete", width, height));
    // Recorded even when the buffer is incomplete, so the error is not logged again for every
    // frame of the same size.
    s.frameWidth = width;
    s.frameHeight = height;
}

// Paints the queued outlines in two steps: mark each outlined mesh in the stencil, then draw the
// outline program only where no mark exists. Draw has already uploaded the queued meshes, so their
// buffers can be used directly.
void FlushOutlines(GlRenderDevice::State& s) {
    if (s.outlineItems.empty())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glViewport(0, 0, s.frameWidth, s.frameHeight);
    // Without the depth test outlines also show through nearer objects, and no depth is written.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    // The clear obeys the stencil mask, so all eight bits are enabled first.
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Silhouettes first, so an outline never paints over any outlined object.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Each covered pixel gets the value 1 while the colour mask keeps the image unchanged.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUseProgram(s.shadow.id);
    // The shadow program gets the camera's matrix here, not the light's, so the silhouettes line
    // up with the scene.
    SetMatrix4(s.shadow.uViewProj, s.view.viewProjection);
    for (const DrawItem& item : s.outlineItems) {
        auto* buffers = static_cast<MeshBuffers*>(item.mesh->Gpu().Get());
        const auto& range = buffers->subMeshes[static_cast<size_t>(item.subMesh)];
        SetMatrix4(s.shadow.uModel, item.model);
        glBindVertexArray(buffers->vao);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(range.offsetBytes));
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only pixels outside all the silhouettes pass. KEEP leaves the marks as they are, so every
    // outline is tested against the same stencil.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.outline.id);
    SetMatrix4(s.outline.uViewProj, s.view.viewProjection);
    SetColor(s.outline.uColor, s.pass.outlineColor);
    glUniform1f(s.outline.uWidth, s.pass.outlineWidth);
    glUniform2f(s.outline.uViewport, static_cast<float>(s.frameWidth), static_cast<float>(s.frameHeight));
    for (const DrawItem& item : s.outlineItems) {
        auto* buffers = static_cast<MeshBuffers*>(item.mesh->Gpu().Get());
        const auto& range = buffers->subMeshes[static_cast<size_t>(item.subMesh)];
        SetMatrix4(s.outline.uModel, item.model);
        glBindVertexArray(buffers->vao);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(range.offsetBytes));
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    s.outlineItems.clear();
}

} // namespace

// Starts a frame. The shadow map counts as missing until a shadow pass runs, and outline items
// left from an unfinished frame are dropped because their pointers have expired.
void GlRenderDevice::BeginFrame(const FrameSetup& frame) {
    State& s = *_state;
    s.frame = frame;
    s.shadowReady = false;
    s.outlineItems.clear();
    EnsureFrameBuffer(s, frame.width, frame.height);
}

void GlRenderDevice::BeginPass(const PassSetup& pass) {
    State& s = *_state;
    // Must come before the new setup is stored: the queued outlines use the colour, width and view
    // of the pass that is ending.
    FlushOutlines(s);
    s.pass = pass;
    // A null view or light keeps the previous one. Both are copied, so later draws read s.view and
    // s.light and never the caller's pointers.
    if (pass.view)
        s.view = *pass.view;
    if (pass.light)
        s.light = *pass.light;
    glDisable(GL_STENCIL_TEST);
    switch (pass.pass) {
    case RenderPass::Shadow:
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, s.shadowSize, s.shadowSize);
        // Depth clears obey the depth mask, and the last transparent or overlay pass left it off.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the light, more on steep slopes, so that
        // surfaces do not shadow themselves.
        glPolygonOffset(2.0f, 4.0f);
        s.shadowReady = true;
        break;
    case RenderPass::Opaque: {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
        glViewport(0, 0, s.frameWidth, s.frameHeight);
        // Only what the view asks for is cleared. A second camera that clears depth alone draws
        // over the colours of the first.
        GLbitfield clear = 0;
        if (s.view.clearColor) {
            const Color c = s.view.background;
            glClearColor(c.r, c.g, c.b, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (s.view.clearDepth)
            clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        // Both masks are opened before the clear, which would otherwise skip the masked buffers.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        if (clear)
            glClear(clear);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        break;
    }
    // Tests against the opaque depth but writes none, so transparent surfaces do not hide each
    // other; blending then relies on the order in which items arrive. The viewport stays as the
    // pass before left it.
    case RenderPass::Transparent:
        glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        break;
    // Needs no state: draws of this pass are queued, and FlushOutlines sets up its own.
    case RenderPass::Outline:
        break;
    // Painted in call order over the finished scene, without any depth test.
    case RenderPass::Overlay:
        glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
        glViewport(0, 0, s.frameWidth, s.frameHeight);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        break;
    }
}

// Draws one item according to the current pass: outlines are queued, shadows write depth only, and
// the other passes shade a mesh or a batch of generated vertices.
void GlRenderDevice::Draw(const DrawItem& item) {
    State& s = *_state;
    const RenderPass pass = s.pass.pass;
    if (item.mesh) {
        // A sub-mesh index out of range skips the item; the lookups into subMeshes further down
        // depend on this check.
        if (item.subMesh < 0 || item.subMesh >= item.mesh->subMeshCount())
            return;
        // Done before the pass is examined, so the shadow branch and the later outline flush both
        // find current buffers.
        UploadMesh(*item.mesh, s.meshScratch);
    }
    if (pass == RenderPass::Outline) {
        // Generated vertices get no outline.
        if (item.mesh)
            s.outlineItems.push_back(item);
        return;
    }
    if (pass == RenderPass::Shadow) {
        // Generated vertices cast no shadow. castShadows is not read here, so each mesh submitted
        // to this pass goes into the map.
        if (!item.mesh)
            return;
        auto* buffers = static_cast<MeshBuffers*>(item.mesh->Gpu().Get());
        const auto& range = buffers->subMeshes[static_cast<size_t>(item.subMesh)];
        glUseProgram(s.shadow.id);
        SetMatrix4(s.shadow.uViewProj, s.light.shadowViewProjection);
        SetMatrix4(s.shadow.uModel, item.model);
        glBindVertexArray(buffers->vao);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(range.offsetBytes));
        return;
    }

    const Material* material = item.material;
    const Color color = material ? material->color() : Color::White();
    const Texture2D* texture =
        item.texture ? item.texture : (material ? material->mainTexture().get() : nullptr);
    // Set for each item, because a double-sided one would otherwise leave culling off for the
    // next. Outside the opaque pass both faces are drawn.
    if (item.doubleSided || pass != RenderPass::Opaque)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // TextureName binds on the active unit, so unit 0 is chosen first.
    glActiveTexture(GL_TEXTURE0);
    const GLuint textureName = TextureName(texture, s.white);
    // Needed for the white fallback, which TextureName returns without binding.
    glBindTexture(GL_TEXTURE_2D, textureName);

    if (item.mesh) {
        auto* buffers = static_cast<MeshBuffers*>(item.mesh->Gpu().Get());
        const auto& range = buffers->subMeshes[static_cast<size_t>(item.subMesh)];
        const Program& p = s.mesh;
        glUseProgram(p.id);
        // A mesh without a material is drawn unlit and white.
        const bool lit = material && material->shader().kind() == ShaderKind::Lit;
        glUniform1i(p.uLit, lit ? 1 : 0);
        SetMatrix4(p.uModel, item.model);
        SetMatrix4(p.uViewProj, s.view.viewProjection);
        SetNormalMatrix(p.uNormalMatrix, item.model);
        SetColor(p.uColor, color);
        const Vector2 scale = material ? material->mainTextureScale() : Vector2::One();
        const Vector2 offset = material ? material->mainTextureOffset() : Vector2::Zero();
        glUniform4f(p.uUvScaleOffset, scale.x, scale.y, offset.x, offset.y);
        if (lit) {
            const Color e = material->emissionColor();
            glUniform3f(p.uEmission, e.r, e.g, e.b);
            const LightSetup& l = s.light;
            // A disabled light contributes 0, leaving ambient and emission. Intensity 1.5 with a
            // colour channel of 0.8 sends 1.2.
            const float k = l.enabled ? l.intensity : 0.0f;
            const Vector3 d = l.direction.Normalized();
            glUniform3f(p.uLightDir, d.x, d.y, d.z);
            glUniform3f(p.uLightColor, l.color.r * k, l.color.g * k, l.color.b * k);
            glUniform3f(p.uAmbient, l.ambient.r, l.ambient.g, l.ambient.b);
            // Shadows need all four: a light that is on, shadows enabled on it, a map begun in
            // this frame, and an item that receives them.
            const bool shadows = l.enabled && l.shadows && s.shadowReady && item.receiveShadows;
            glUniform1i(p.uUseShadows, shadows ? 1 : 0);
            glUniform1f(p.uShadowStrength, l.shadowStrength);
            SetMatrix4(p.uShadowViewProj, l.shadowViewProjection);
            // The shadow map goes on unit 1; unit 0 is made active again because later texture
            // bindings expect it.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, s.shadowMap);
            glActiveTexture(GL_TEXTURE0);
        }
        glBindVertexArray(buffers->vao);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(range.offsetBytes));
        return;
    }

    // An empty batch is skipped before any GL buffer is touched.
    if (item.vertices.empty() || item.indices.empty())
        return;
    const Program& p = s.batch;
    glUseProgram(p.id);
    SetMatrix4(p.uModel, item.model);
    SetMatrix4(p.uViewProj, s.view.viewProjection);
    SetColor(p.uColor, color);
    // Generated vertices use their coordinates as they are; the material's texture scale and
    // offset do not apply.
    glUniform4f(p.uUvScaleOffset, 1.0f, 1.0f, 0.0f, 0.0f);
    glBindVertexArray(s.batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.batchVbo);
    // A new store for each draw lets the driver keep the old data for draws still in progress, so
    // one buffer pair serves all batches.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(item.vertices.size_bytes()), item.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(item.indices.size_bytes()),
                 item.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indices.size()), GL_UNSIGNED_INT, nullptr);
}

// Finishes the frame: paints outlines still queued from a last outline pass, copies the image to
// the window if asked, and checks for GL errors.
void GlRenderDevice::EndFrame() {
    State& s = *_state;
    FlushOutlines(s);
    glBindVertexArray(0);
    if (s.presentToWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and target rectangles are equal, so pixels are copied one to one without scaling.
        glBlitFramebuffer(0, 0, s.frameWidth, s.frameHeight, 0, 0, s.frameWidth, s.frameHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum error = glGetError();
    // Only the first error is logged for the life of the device; a persistent one would otherwise
    // fill the log every frame.
    if (error != GL_NO_ERROR && !s.errorReported) {
        LogError(fmt::format("OpenGL renderer: GL error 0x{:x} during the frame", error));
        s.errorReported = true;
    }
}

// Copies the off-screen image as tightly packed RGBA, top row first. Returns false, leaving the
// outputs alone, before the first BeginFrame. It also works after EndFrame, since the buffer keeps
// the last image.
bool GlRenderDevice::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    State& s = *_state;
    if (!s.frameFbo)
        return false;
    width = s.frameWidth;
    height = s.frameHeight;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Stops GL from padding rows, which must be exactly `row` bytes apart.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; images are stored top row first.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4, then 1 and 3,
    // while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The frame is opaque whatever the blending left in alpha.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

} // namespace engine
