#pragma once
#include <string>

namespace engine {

// A linked GLSL ES 3.00 program. Sources start after the "#version 300 es" line, which is added here
// together with `defines` (for example "#define SHADOW_TAPS 4\n").
class Shader {
public:
    // Throws std::runtime_error with the compiler's log and the shader's name.
    Shader(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
           const std::string& defines = "");
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    unsigned id() const { return program_; }
    int location(const char* uniform) const; // -1 when the program does not use it
    void use() const;

private:
    unsigned program_ = 0;
};

} // namespace engine
