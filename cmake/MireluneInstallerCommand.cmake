# A command that pkexec runs as root to install files of this build, under a polkit action of its
# own:
#   mirelune_installer_command(<name>
#     NAMESPACE <namespace>   where the generated table fileDigests lives ("FileDigests.h")
#     SOURCES <files...>
#     FILES <files...>        the files it may install: their SHA-256, taken at build time, are compiled in
#     DEPENDS <targets...>    the targets that make FILES
#     POLICY <file.policy.in>) the polkit action; @installer@ becomes the installed command's path
# It lands in <build>/libexec/mirelune beside <build>/bin and installs into <prefix>/libexec/mirelune,
# with its action in <prefix>/share/polkit-1/actions. It links platform_install and QtCore only.
# Beside it, <name>-under-root is its test build, never installed: it takes the folder to install
# under as its first argument (MIRELUNE_INSTALLER_TAKES_ROOT), where the installed one writes
# below "/" only. A caller's own settings go to both targets.
set(MIRELUNE_FILE_DIGESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/FileDigests.cmake)

function(mirelune_installer_command name)
  cmake_parse_arguments(ARG "" "NAMESPACE;POLICY" "SOURCES;FILES;DEPENDS" ${ARGN})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}_generated)
  set(digests ${generated}/FileDigests.h)
  add_custom_command(OUTPUT ${digests}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${digests} "-DFILES=$<JOIN:${ARG_FILES},|>" -DNAMESPACE=${ARG_NAMESPACE}
      -P ${MIRELUNE_FILE_DIGESTS_SCRIPT}
    DEPENDS ${ARG_FILES} ${ARG_DEPENDS} ${MIRELUNE_FILE_DIGESTS_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WriteIfChanged.cmake
    COMMENT "Taking the digests of the files ${name} installs"
    VERBATIM)

  set(exclude "")
  if(MIRELUNE_SANITIZED_TREE)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  foreach(target ${name} ${name}-under-root)
    add_executable(${target} ${exclude} ${ARG_SOURCES} ${digests})
    target_include_directories(${target} PRIVATE ${generated})
    target_link_libraries(${target} PRIVATE platform_install Qt6::Core)
    target_compile_options(${target} PRIVATE ${MIRELUNE_WARNINGS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/libexec/mirelune)
  endforeach()
  target_compile_definitions(${name}-under-root PRIVATE MIRELUNE_INSTALLER_TAKES_ROOT)
  install(TARGETS ${name} RUNTIME DESTINATION libexec/mirelune)

  # The action names the installed program, so the prefix is the one of the install, not of the configure.
  get_filename_component(policy_name ${ARG_POLICY} NAME)
  string(REGEX REPLACE "\\.in$" "" policy_name ${policy_name})
  set(policy ${CMAKE_CURRENT_BINARY_DIR}/${policy_name})
  install(CODE "
    set(installer \"\${CMAKE_INSTALL_PREFIX}/libexec/mirelune/${name}\")
    configure_file(${ARG_POLICY} ${policy} @ONLY)")
  install(FILES ${policy} DESTINATION share/polkit-1/actions)
endfunction()
