// A linked GLSL program and its uniforms by name.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace engine {

// Shaders are compiled once, when the renderer starts; a shader that does not compile is a
// bug in our sources, so the compiler's log goes to stderr with the program's name and the
// program stays unusable (drawing with it draws nothing) instead of taking the game down.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    // Whether Build was called, so that a program that failed is not built again each frame.
    bool tried() const { return tried_; }
    void Use() const;
    // -1 for a uniform the program does not have (or that the compiler dropped).
    GLint Uniform(const char* name);

private:
    static GLuint Compile(const char* name, GLenum kind, const char* source);

    GLuint program_ = 0;
    bool tried_ = false;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
