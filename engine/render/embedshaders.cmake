# Writes the shader files into one C++ source: a table of (name, text), the name being the path
# under shaders/ without ".glsl".
set(body "// Generated from engine/render/shaders; do not edit.\n#include \"engine/render/shadersources.h\"\n\n#include <cstring>\n\nnamespace {\nstruct ShaderSourceRow\n{\n    const char *name;\n    const char *text;\n};\nconst ShaderSourceRow shaderSourceRows[] = {\n")
foreach(file ${FILES})
  file(RELATIVE_PATH rel ${ROOT} ${file})
  string(REGEX REPLACE "\\.glsl$" "" name ${rel})
  file(READ ${file} text)
  string(APPEND body "    {\"${name}\", R\"zvglsl(${text})zvglsl\"},\n")
endforeach()
string(APPEND body "};\n} // namespace\n\nconst char *ShaderSources::find(const char *name)\n{\n    if (!name)\n        return nullptr;\n    for (const ShaderSourceRow &row : shaderSourceRows) {\n        if (std::strcmp(row.name, name) == 0)\n            return row.text;\n    }\n    return nullptr;\n}\n")
file(WRITE ${OUTPUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.tmp ${OUTPUT})
