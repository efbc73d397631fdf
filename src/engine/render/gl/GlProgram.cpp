/*
 * Compiles a vertex and a fragment shader, links them and keeps the result with a cache of its
 * uniform locations. Build works on a fresh program object and replaces the held one only after a
 * successful link, so a failed Build leaves an earlier program usable. Cached locations belong to
 * one linked program, which is why that replacement also empties the cache. The calls need a
 * current GL context.
 */
#include "engine/render/gl/GlProgram.h"

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminator, and is 0 without a log; one zero byte then makes an empty
    // string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GLuint GlProgram::Compile(const char* name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        engine::LogError("renderer: the {} {} shader does not compile: {}", name,
                         kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                         InfoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    tried_ = true;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Checked only after both were compiled, so errors in both shaders are logged at once.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        engine::LogError("renderer: the {} shaders do not link: {}", name,
                         InfoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

GLint GlProgram::Uniform(const char* name) {
    if (!program_) return -1;
    auto it = uniforms_.find(name);
    // A missing uniform's -1 is cached too, so GL is asked once per name.
    if (it == uniforms_.end())
        it = uniforms_.emplace(name, glGetUniformLocation(program_, name)).first;
    return it->second;
}

}  // namespace engine
