# zv_command_registry(<function>): the registration function of the commands declared in the
# folder's headers (ZV_COMMAND), made by scripts/command_registry.py whenever a header changes and
# added to the folder's layer library. The area's init calls <function>().
function(zv_command_registry function)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/command_registry.py generate
      --root ${PROJECT_SOURCE_DIR} --function ${function} --out ${out} ${headers}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/command_registry.py ${PROJECT_SOURCE_DIR}/scripts/check_layers.py
      ${PROJECT_SOURCE_DIR}/scripts/check_message_ids.py ${headers}
    COMMENT "Registering the commands of ${CMAKE_CURRENT_SOURCE_DIR}"
    VERBATIM)
  add_custom_target(${function}_source DEPENDS ${out})
  add_dependencies(${ZV_LAYER} ${function}_source)
  target_sources(${ZV_LAYER} PRIVATE ${out})
endfunction()
