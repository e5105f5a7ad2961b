#pragma once
// GlShader: a linked GL program made from sources written in the subset shared by GLSL 3.30
// core and GLSL ES 3.00. The `#version` line (and the ES precision lines) are added here, so
// the same shader text runs on desktop GL 3.3 and on GLES 3.0 phones.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace dw {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links; false (with the compiler's log in `error`) on failure.
    bool build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    [[nodiscard]] GLuint program() const noexcept { return program_; }
    [[nodiscard]] GLint uniform(const char* name) const {
        return glGetUniformLocation(program_, name);
    }

    /// The line(s) that open every shader on the current context.
    static std::string preamble();

private:
    GLuint program_ = 0;
};

}  // namespace dw
