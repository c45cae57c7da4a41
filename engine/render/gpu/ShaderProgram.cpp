/*
 * Builds GL programs from pairs of .vert and .frag files and sets their uniforms. For each stage,
 * the source is read, its includes are taken in, defines are added and the result is compiled;
 * #line directives keep the numbers right, so that the driver's messages can be traced back to the
 * files. load() links the two stages and collects the uniform locations, which uniform() then
 * looks up without asking GL. checkFolder() runs the same compile step over a whole folder, but
 * links nothing.
 */
#include "engine/render/gpu/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

namespace wh {

namespace {

// On failure text stays as it was.
bool readText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// The source with its includes taken in; files[k] is the file of source string k.
bool expand(const std::filesystem::path& file, std::string& source, std::vector<std::string>& files,
            std::string& error) {
    std::string text;
    if (!readText(file, text)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    files = {file.string()};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string directive = "#include \"";
        // The directive has to start the line. Included text goes in as it stands, so an include
        // inside it is not taken in here.
        if (line.rfind(directive, 0) != 0) {
            source += line + "\n";
            continue;
        }
        // For #include "light.glsl" the name starts at 10 and the closing quote is at 20, which
        // gives 10 characters.
        const std::string name = line.substr(directive.size(), line.find('"', directive.size()) - directive.size());
        std::string included;
        if (!readText(file.parent_path() / name, included)) {
            error = file.string() + ":" + std::to_string(number) + ": cannot include \"" + name + "\"";
            return false;
        }
        files.push_back((file.parent_path() / name).string());
        source += "#line 1 " + std::to_string(files.size() - 1) + "\n" + included + "\n";
        source += "#line " + std::to_string(number + 1) + " 0\n";
    }
    return true;
}

// Mesa writes "0:12(5): error: ..."; each becomes "file:12: error: ...".
std::string placeErrors(const std::string& log, const std::vector<std::string>& files) {
    std::istringstream lines(log);
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::size_t colon = line.find(':');
        std::size_t paren = line.find('(');
        // For "1:30(5): error: x" the colon is at 1 and the parenthesis at 4: the source is 1, the
        // line "30", and the text after the next colon is kept, giving files[1] + ":30: error: x".
        // Lines without this shape just get the main file's name in front.
        if (colon != std::string::npos && paren != std::string::npos && colon < paren) {
            const auto source = static_cast<std::size_t>(std::atoi(line.c_str()));
            const std::string at = line.substr(colon + 1, paren - colon - 1);
            const std::size_t rest = line.find(':', paren);
            // An index the list does not hold falls back to the main file.
            const std::string file = source < files.size() ? files[source] : files.front();
            line = file + ":" + at + ":" + (rest != std::string::npos ? line.substr(rest + 1) : line);
        } else {
            line = files.front() + ": " + line;
        }
        out += (out.empty() ? "" : "\n") + line;
    }
    return out;
}

// The defines go after the first line (#version), and the lines count on as in the file.
GLuint compile(const std::filesystem::path& file, std::string& error, const std::vector<std::string>& defines = {}) {
    std::string source;
    std::vector<std::string> files;
    if (!expand(file, source, files, error)) return 0;
    if (!defines.empty()) {
        std::string lines;
        for (const std::string& d : defines) lines += "#define " + d + "\n";
        const std::size_t end = source.find('\n');
        source.insert(end == std::string::npos ? source.size() : end + 1, lines + "#line 2 0\n");
    }
    // Anything but .vert is compiled as a fragment shader.
    const GLenum stage = file.extension() == ".vert" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    // GL's length counts the closing zero, which must not end up in the message.
    log.resize(std::strlen(log.c_str()));
    error = placeErrors(log.empty() ? "does not compile" : log, files);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

// The locations move along with the program, as they mean nothing for another one.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), uniforms_(std::move(other.uniforms_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // The program held before is deleted when other is destroyed.
    std::swap(program_, other.program_);
    std::swap(uniforms_, other.uniforms_);
    return *this;
}

// The new program is built aside and replaces the old one only after it has linked; a failed load
// leaves the previous program and its locations in use, with the reason in error.
bool ShaderProgram::load(const std::filesystem::path& folder, const std::string& name, std::string& error,
                         const std::vector<std::string>& defines) {
    const GLuint vertex = compile(folder / (name + ".vert"), error, defines);
    if (vertex == 0) return false;
    const GLuint fragment = compile(folder / (name + ".frag"), error, defines);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks attached shaders here and frees them when the program goes, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = (folder / name).string() + ": the two stages do not link: " + log;
        glDeleteProgram(program);
        return false;
    }
    if (program_ != 0) glDeleteProgram(program_);
    program_ = program;
    readUniforms();
    return true;
}

void ShaderProgram::readUniforms() {
    // A reload may drop uniforms or give them other locations, so nothing old is kept.
    uniforms_.clear();
    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    GLint longest = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::string name(static_cast<std::size_t>(std::max(longest, 1)), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), longest, &length, &size, &type, name.data());
        const std::string found(name.data(), static_cast<std::size_t>(length));
        // Uniforms the linker removed are not listed. An array is listed under its first element,
        // as in "name[0]", and has to be looked up by that name.
        uniforms_[found] = glGetUniformLocation(program_, found.c_str());
    }
}

// Needs a current context, since it compiles for real.
std::vector<std::string> ShaderProgram::checkFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().extension() == ".vert" || e.path().extension() == ".frag") files.push_back(e.path());
    }
    // The directory's order is unspecified; sorting makes the report come out in a steady order.
    std::sort(files.begin(), files.end());
    std::vector<std::string> problems;
    for (const auto& f : files) {
        // Plain, then once with each name the file tests with #ifdef: every variant a program may load.
        std::vector<std::vector<std::string>> variants{{}};
        std::string text;
        // An unreadable file leaves text empty; compiling the plain variant then reports it.
        readText(f, text);
        std::istringstream lines(text);
        const std::string directive = "#ifdef ";
        for (std::string line; std::getline(lines, line);) {
            // The rest of the line is taken whole as the name. Lines "#ifdef A" and "#ifdef B"
            // give three variants: plain, A, and B; the two together are not tried.
            if (line.rfind(directive, 0) == 0) variants.push_back({line.substr(directive.size())});
        }
        for (const auto& defines : variants) {
            std::string error;
            const GLuint shader = compile(f, error, defines);
            if (shader == 0) {
                problems.push_back(defines.empty() ? error : error + " (with " + defines.front() + ")");
                // One problem per file is enough: the first variant to fail ends its check.
                break;
            }
            glDeleteShader(shader);
        }
    }
    return problems;
}

void ShaderProgram::use() const { glUseProgram(program_); }

Uniform ShaderProgram::uniform(const std::string& name) const {
    const auto it = uniforms_.find(name);
    // GL silently ignores values set at location -1, so callers may set a uniform that this
    // program does not have.
    return {it != uniforms_.end() ? it->second : -1};
}

// All the setters write to the program in use, so use() has to come first.
void ShaderProgram::set(Uniform u, float v) const { glUniform1f(u.location, v); }

void ShaderProgram::set(Uniform u, int v) const { glUniform1i(u.location, v); }

void ShaderProgram::set(Uniform u, Vec2 v) const { glUniform2f(u.location, v.x, v.y); }

void ShaderProgram::set(Uniform u, Vec3 v) const { glUniform3f(u.location, v.x, v.y, v.z); }

void ShaderProgram::set(Uniform u, const glm::mat4& m) const {
    // glm stores matrices by columns, as GL expects, hence no transposing.
    glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace wh
