/*
 * Compiles a vertex and a fragment shader, each behind a preamble that suits the current context,
 * and links them into one program. build() owns the temporary shader objects and replaces program_
 * only once linking has succeeded, so a failed rebuild leaves the earlier program usable.
 */
#include "engine/render/gl/GlShader.h"

#include <vector>

namespace dw {
namespace {

// Returns 0 on failure, with the log in error and the shader object already deleted.
GLuint compile(GLenum stage, std::string_view body, std::string& error) {
    std::string source = GlShader::preamble();
    source.append(body);
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminator and may be 0; at least one zero byte keeps
        // log.data() a valid, empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

std::string GlShader::preamble() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    // ES fragment shaders have no default float precision, so leaving it out would fail to
    // compile.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

bool GlShader::build(std::string_view vertexSource, std::string_view fragmentSource,
                     std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and vanish with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

}  // namespace dw
