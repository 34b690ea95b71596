# Include roots of the separately built libraries. Their users name a header from the top of the
# tree ("platform/zconfig/zconfiger.h"); a library exports, instead of its own folder, a root in
# the build folder that holds a link to that folder at its place under the top. A bare name is then
# not found, and a user sees through the root no other folder of the tree (the application's layers
# keep their own roots). A library's sources find the headers of their own folder beside them.
#
# zv_include_root(<target> <PUBLIC|INTERFACE> <folder>...): folders relative to the top.
function(zv_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/includeroots/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
