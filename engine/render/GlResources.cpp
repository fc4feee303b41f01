/*
 * Frees GPU objects along with the wrappers that hold them, and turns GLSL source into linked
 * programs. Wrappers carry a serial that must equal g_liveSerial for their GL names to be deleted.
 * BuildProgram compiles and links, then FindUniforms fills in the uniform locations of a program
 * that already has its id.
 */
#include "engine/render/GlInternal.h"

namespace engine::gl {

// GL names mean nothing outside their context, and a new context can reuse the same numbers. With
// 2 live, a mesh stamped 1 deletes nothing; 0 never matches.
unsigned g_liveSerial = 0;

MeshBuffers::~MeshBuffers() {
    if (serial != g_liveSerial || serial == 0)
        return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
}

TextureObject::~TextureObject() {
    if (serial == g_liveSerial && serial != 0)
        glDeleteTextures(1, &name);
}

namespace {
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed so an empty driver log still gives a valid string; longer logs are cut to 2047
        // characters.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs)
        return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Uniforms a program lacks, or the linker dropped, get -1, which glUniform calls silently ignore.
void FindUniforms(Program& p) {
    auto at = [&](const char* name) {
        return glGetUniformLocation(p.id, name);
    };
    p.uModel = at("uModel");
    p.uViewProj = at("uViewProj");
    p.uNormalMatrix = at("uNormalMatrix");
    p.uShadowViewProj = at("uShadowViewProj");
    p.uColor = at("uColor");
    p.uEmission = at("uEmission");
    p.uTexture = at("uTexture");
    p.uShadowMap = at("uShadowMap");
    p.uLightDir = at("uLightDir");
    p.uLightColor = at("uLightColor");
    p.uAmbient = at("uAmbient");
    p.uShadowStrength = at("uShadowStrength");
    p.uUseShadows = at("uUseShadows");
    p.uLit = at("uLit");
    p.uUvScaleOffset = at("uUvScaleOffset");
    p.uWidth = at("uWidth");
    p.uViewport = at("uViewport");
    // glUniform1i writes to the bound program, so bind first. Samplers keep these units: 0 for
    // uTexture, 1 for uShadowMap.
    glUseProgram(p.id);
    if (p.uTexture >= 0)
        glUniform1i(p.uTexture, 0);
    if (p.uShadowMap >= 0)
        glUniform1i(p.uShadowMap, 1);
    glUseProgram(0);
}

} // namespace engine::gl
