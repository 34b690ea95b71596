# Compiler launcher, linker and flags shared by every target.
find_program(ZV_CCACHE ccache)
if(ZV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZV_CCACHE})
endif()

find_program(ZV_LLD ld.lld)
if(ZV_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# __FILE__ (every GoogleTest assertion holds it) names a source by its path inside the tree: the
# unity batches include sources by absolute path, so each clone's test objects differed and never
# hit the shared compiler cache of another clone
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=${CMAKE_BINARY_DIR}/=)
# Libraries must resolve every symbol at link time
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,--no-undefined>)

# Sanitized builds: ZV_SANITIZE=address,undefined (the test command) or thread (scripts/tsan.sh)
set(ZV_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread; empty for none")
if(ZV_SANITIZE)
  add_compile_options(-fsanitize=${ZV_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ZV_SANITIZE})
  if(ZV_SANITIZE MATCHES "undefined")
    # A report ends the test that caused it
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
