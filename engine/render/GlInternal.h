#pragma once

// Private to the GL device: GL types never leave engine/render's .cpp files.

#include "engine/render/GlRenderDevice.h"
#include "engine/render/GpuResource.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace engine::gl {

// Serial of the live GL device; resources made under another serial belong to a dead context and are
// forgotten instead of deleted.
extern unsigned g_liveSerial;

struct MeshBuffers final : GpuResource {
    unsigned serial = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    struct Range {
        GLsizei count;
        size_t offsetBytes;
    };
    std::vector<Range> subMeshes;
    ~MeshBuffers() override;
};

struct TextureObject final : GpuResource {
    unsigned serial = 0;
    GLuint name = 0;
    ~TextureObject() override;
};

struct Program {
    GLuint id = 0;
    GLint uModel = -1, uViewProj = -1, uNormalMatrix = -1, uShadowViewProj = -1, uColor = -1, uEmission = -1,
          uTexture = -1, uShadowMap = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1,
          uShadowStrength = -1, uUseShadows = -1, uLit = -1, uUvScaleOffset = -1, uWidth = -1, uViewport = -1;
};

// Compiles and links; 0 with the compiler's log in `error` when it fails.
[[nodiscard]] GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error);
void FindUniforms(Program& program);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kBatchVertex;
extern const char* const kBatchFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;

} // namespace engine::gl
