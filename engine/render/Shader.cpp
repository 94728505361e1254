#include "engine/render/Shader.h"

#include "engine/platform/GL.h"

#include <stdexcept>
#include <utility>

namespace engine {

namespace {

GLuint compile(const std::string& name, GLenum kind, const std::string& source) {
    GLuint shader = gl::CreateShader(kind);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl::DeleteShader(shader);
        throw std::runtime_error("Shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

} // namespace

Shader::Shader(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
               const std::string& defines) {
    const std::string header = "#version 300 es\n" + defines;
    // Both stages get the same defines, placed after the version line because GLSL ES wants that
    // line first.
    GLuint vs = compile(name, GL_VERTEX_SHADER, header + vertexSource);
    GLuint fs = 0;
    // The destructor does not run when a constructor throws, so the vertex shader has to be
    // deleted here.
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, header + fragmentSource);
    } catch (...) {
        gl::DeleteShader(vs);
        throw;
    }
    program_ = gl::CreateProgram();
    gl::AttachShader(program_, vs);
    gl::AttachShader(program_, fs);
    gl::LinkProgram(program_);
    // GL keeps an attached shader until its program goes, so deleting both now also covers the
    // failed link below.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program_, sizeof log, nullptr, log);
        gl::DeleteProgram(program_);
        throw std::runtime_error("Shader " + name + " does not link: " + log);
    }
}

Shader::~Shader() {
    if (program_) gl::DeleteProgram(program_);
}

Shader::Shader(Shader&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

// The old program moves into the other object and is deleted with it.
Shader& Shader::operator=(Shader&& other) noexcept {
    std::swap(program_, other.program_);
    return *this;
}

int Shader::location(const char* uniform) const {
    return gl::GetUniformLocation(program_, uniform);
}

void Shader::use() const {
    gl::UseProgram(program_);
}

} // namespace engine
