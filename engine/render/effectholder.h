#pragma once

#include "glapi.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One compiled shader effect: the GLSL source of an effect with its techniques (one program per
// technique and vertex stage, linked on first use) and its parameters, which keep their values
// across techniques like the parameters of an effect file. Render thread only.
//
// The source names its techniques and special samplers in comment lines:
//   //! technique <name> <screen|camera|fixed> <pixel function>
//   //! sampler <parameter> <linear|point|wrap>
// and declares its parameters as uniforms.
class EffectHolder
{
public:
    enum ParamType { PT_FLOAT, PT_BOOL, PT_INT, PT_VEC4, PT_MAT4, PT_SAMPLER, PT_OTHER };
    // "fixed" techniques take the stage of the renderer's vertex mode
    enum Stage { STAGE_SCREEN = 0, STAGE_CAMERA = 1, STAGE_FIXED = 2 };
    enum SamplerMode { SM_LINEAR = 0, SM_POINT = 1, SM_WRAP = 2 };

    struct Parameter
    {
        std::string name;
        ParamType type = PT_OTHER;
        SamplerMode sampler = SM_LINEAR;
        bool assigned = false;
        float values[16] = {};
        int32_t intValue = 0;
        GLuint texture = 0;
    };

    struct Technique
    {
        std::string name;
        Stage stage = STAGE_SCREEN;
        std::string entry;
        GLuint programs[2] = {0, 0};
        bool failed[2] = {false, false};
        std::vector<GLint> locations[2];
        GLint viewportLocation[2] = {-1, -1};
        GLint wvpLocation[2] = {-1, -1};
    };

    explicit EffectHolder(const std::string &name);
    ~EffectHolder();
    EffectHolder(const EffectHolder &) = delete;
    EffectHolder &operator=(const EffectHolder &) = delete;

    // Reads techniques and parameters from the source; false when it declares no technique.
    bool load(const char *source);
    const std::string &name() const { return m_name; }

    Parameter *parameter(const std::string &name);
    Technique *technique(const std::string &name);
    // False when the effect has no such technique (the current one stays).
    bool setTechnique(const std::string &name);
    Technique *currentTechnique() { return m_current; }
    const std::vector<std::string> &techniqueNames() const { return m_techniqueNames; }

    // False when the effect has no parameter of that name. Values are converted to the
    // parameter's declared type when it is drawn.
    bool setFloat(const std::string &name, float value);
    bool setInt(const std::string &name, int32_t value);
    bool setBool(const std::string &name, bool value);
    bool setVector(const std::string &name, const float value[4]);
    bool setMatrix(const std::string &name, const float value[16]);
    bool setTexture(const std::string &name, GLuint texture);

    // Links the current technique for the stage when needed, makes it current and sets every
    // assigned parameter (textures on units 0, 1, ... with the given sampler objects, indexed by
    // SamplerMode). A link failure is written to error once and remembered.
    bool bind(Stage stage, const float viewport[4], const float wvp[16], const GLuint samplers[3], std::string *error);

    // Deletes the programs (the context must be current).
    void releaseGL();

private:
    bool link(Technique *technique, Stage stage, std::string *error);

    std::string m_name;
    std::string m_source;
    std::vector<Parameter> m_parameters;
    std::map<std::string, size_t> m_parameterIndex;
    std::map<std::string, std::unique_ptr<Technique>> m_techniques;
    std::vector<std::string> m_techniqueNames;
    Technique *m_current = nullptr;
};
