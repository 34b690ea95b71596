#include "effectholder.h"

#include "shadersources.h"

#include <cstring>
#include <sstream>

namespace {
std::vector<std::string> effectHolderWords(const std::string &line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

EffectHolder::ParamType effectHolderType(const std::string &type)
{
    if (type == "float")
        return EffectHolder::PT_FLOAT;
    if (type == "bool")
        return EffectHolder::PT_BOOL;
    if (type == "int")
        return EffectHolder::PT_INT;
    if (type == "vec4")
        return EffectHolder::PT_VEC4;
    if (type == "mat4")
        return EffectHolder::PT_MAT4;
    if (type == "sampler2D")
        return EffectHolder::PT_SAMPLER;
    return EffectHolder::PT_OTHER;
}

GLuint effectHolderCompile(GLenum kind, const std::string &text, std::string *error)
{
    GLuint shader = glCreateShader(kind);
    const char *source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, &log[0]);
        if (error)
            *error = log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

EffectHolder::EffectHolder(const std::string &name) : m_name(name) {}

EffectHolder::~EffectHolder() = default;

bool EffectHolder::load(const char *source)
{
    if (!source)
        return false;
    m_source = source;
    std::istringstream stream(m_source);
    std::string line;
    std::map<std::string, SamplerMode> samplerModes;
    while (std::getline(stream, line)) {
        const std::vector<std::string> words = effectHolderWords(line);
        if (words.empty())
            continue;
        if (words[0] == "//!" && words.size() >= 5 && words[1] == "technique") {
            auto technique = std::make_unique<Technique>();
            technique->name = words[2];
            technique->stage = words[3] == "camera" ? STAGE_CAMERA : (words[3] == "fixed" ? STAGE_FIXED : STAGE_SCREEN);
            technique->entry = words[4];
            m_techniqueNames.push_back(technique->name);
            m_techniques[technique->name] = std::move(technique);
        } else if (words[0] == "//!" && words.size() >= 4 && words[1] == "sampler") {
            samplerModes[words[2]] = words[3] == "point" ? SM_POINT : (words[3] == "wrap" ? SM_WRAP : SM_LINEAR);
        } else if (words[0] == "uniform" && words.size() >= 3) {
            std::string name = words[2];
            const size_t end = name.find_first_of(";=[");
            if (end != std::string::npos)
                name.resize(end);
            if (name.empty() || m_parameterIndex.count(name))
                continue;
            Parameter parameter;
            parameter.name = name;
            parameter.type = effectHolderType(words[1]);
            m_parameterIndex[name] = m_parameters.size();
            m_parameters.push_back(parameter);
        }
    }
    for (const auto &mode : samplerModes) {
        Parameter *p = parameter(mode.first);
        if (p)
            p->sampler = mode.second;
    }
    if (m_techniques.empty())
        return false;
    m_current = m_techniques.at(m_techniqueNames.front()).get();
    return true;
}

EffectHolder::Parameter *EffectHolder::parameter(const std::string &name)
{
    auto it = m_parameterIndex.find(name);
    return it == m_parameterIndex.end() ? nullptr : &m_parameters[it->second];
}

EffectHolder::Technique *EffectHolder::technique(const std::string &name)
{
    auto it = m_techniques.find(name);
    return it == m_techniques.end() ? nullptr : it->second.get();
}

bool EffectHolder::setTechnique(const std::string &name)
{
    Technique *t = technique(name);
    if (!t)
        return false;
    m_current = t;
    return true;
}

bool EffectHolder::setFloat(const std::string &name, float value)
{
    Parameter *p = parameter(name);
    if (!p)
        return false;
    p->values[0] = value;
    p->intValue = static_cast<int32_t>(value);
    p->assigned = true;
    return true;
}

bool EffectHolder::setInt(const std::string &name, int32_t value)
{
    Parameter *p = parameter(name);
    if (!p)
        return false;
    p->values[0] = static_cast<float>(value);
    p->intValue = value;
    p->assigned = true;
    return true;
}

bool EffectHolder::setBool(const std::string &name, bool value)
{
    return setInt(name, value ? 1 : 0);
}

bool EffectHolder::setVector(const std::string &name, const float value[4])
{
    Parameter *p = parameter(name);
    if (!p)
        return false;
    std::memcpy(p->values, value, 4 * sizeof(float));
    p->intValue = static_cast<int32_t>(value[0]);
    p->assigned = true;
    return true;
}

bool EffectHolder::setMatrix(const std::string &name, const float value[16])
{
    Parameter *p = parameter(name);
    if (!p)
        return false;
    std::memcpy(p->values, value, 16 * sizeof(float));
    p->assigned = true;
    return true;
}

bool EffectHolder::setTexture(const std::string &name, GLuint texture)
{
    Parameter *p = parameter(name);
    if (!p)
        return false;
    p->texture = texture;
    p->assigned = true;
    return true;
}

bool EffectHolder::link(Technique *technique, Stage stage, std::string *error)
{
    const int slot = stage == STAGE_CAMERA ? 1 : 0;
    const char *vertexText = ShaderSources::find(slot == 1 ? "vertex_camera" : "vertex_screen");
    if (!vertexText) {
        if (error)
            *error = "vertex stage source missing";
        return false;
    }
    std::string compileError;
    const std::string vertexSource = std::string("#version 330 core\n") + vertexText;
    GLuint vertex = effectHolderCompile(GL_VERTEX_SHADER, vertexSource, &compileError);
    if (!vertex) {
        if (error)
            *error = "vertex stage: " + compileError;
        return false;
    }
    std::string fragmentSource = "#version 330 core\n"
                                 "in vec4 v_Color;\n"
                                 "in vec2 v_Tex;\n"
                                 "in vec2 v_Pos;\n"
                                 "out vec4 zv_FragColor;\n"
                                 "#line 1\n";
    fragmentSource += m_source;
    fragmentSource += "\nvoid main()\n{\n    zv_FragColor = " + technique->entry + "();\n}\n";
    GLuint fragment = effectHolderCompile(GL_FRAGMENT_SHADER, fragmentSource, &compileError);
    if (!fragment) {
        glDeleteShader(vertex);
        if (error)
            *error = technique->name + ": " + compileError;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, &log[0]);
        if (error)
            *error = technique->name + ": " + log.c_str();
        glDeleteProgram(program);
        return false;
    }
    technique->programs[slot] = program;
    technique->locations[slot].resize(m_parameters.size());
    for (size_t i = 0; i < m_parameters.size(); ++i)
        technique->locations[slot][i] = glGetUniformLocation(program, m_parameters[i].name.c_str());
    technique->viewportLocation[slot] = glGetUniformLocation(program, "zv_Viewport");
    technique->wvpLocation[slot] = glGetUniformLocation(program, "g_WVP");
    return true;
}

bool EffectHolder::bind(Stage stage, const float viewport[4], const float wvp[16], const GLuint samplers[3],
                        std::string *error)
{
    Technique *t = m_current;
    if (!t)
        return false;
    Stage actual = t->stage == STAGE_FIXED ? stage : t->stage;
    if (actual == STAGE_FIXED)
        actual = STAGE_SCREEN;
    const int slot = actual == STAGE_CAMERA ? 1 : 0;
    if (!t->programs[slot]) {
        if (t->failed[slot])
            return false;
        if (!link(t, actual, error)) {
            t->failed[slot] = true;
            return false;
        }
    }
    glUseProgram(t->programs[slot]);
    if (t->viewportLocation[slot] >= 0)
        glUniform4fv(t->viewportLocation[slot], 1, viewport);
    const std::vector<GLint> &locations = t->locations[slot];
    GLint unit = 0;
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        const Parameter &p = m_parameters[i];
        const GLint location = locations[i];
        if (location < 0)
            continue;
        if (p.type == PT_SAMPLER) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, p.assigned ? p.texture : 0);
            glBindSampler(static_cast<GLuint>(unit), samplers[p.sampler]);
            glUniform1i(location, unit);
            ++unit;
            continue;
        }
        if (!p.assigned)
            continue;
        switch (p.type) {
        case PT_FLOAT:
            glUniform1f(location, p.values[0]);
            break;
        case PT_BOOL:
        case PT_INT:
            glUniform1i(location, p.intValue);
            break;
        case PT_VEC4:
            glUniform4fv(location, 1, p.values);
            break;
        case PT_MAT4:
            glUniformMatrix4fv(location, 1, GL_FALSE, p.values);
            break;
        default:
            break;
        }
    }
    // The camera's view-projection wins over a stored g_WVP value
    if (t->wvpLocation[slot] >= 0 && wvp)
        glUniformMatrix4fv(t->wvpLocation[slot], 1, GL_FALSE, wvp);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

void EffectHolder::releaseGL()
{
    for (auto &entry : m_techniques) {
        for (GLuint &program : entry.second->programs) {
            if (program)
                glDeleteProgram(program);
            program = 0;
        }
        entry.second->failed[0] = entry.second->failed[1] = false;
    }
}
