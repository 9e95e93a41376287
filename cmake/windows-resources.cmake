# The resources of the Windows programs: the icon, an application manifest
# and version information with the product name and the project's version.
set(QUENDRIX_RESOURCES ${CMAKE_SOURCE_DIR}/src/platform/win32/resources)

function(quendrix_add_resources target description)
  set(QUENDRIX_RC_NAME ${target})
  set(QUENDRIX_RC_DESCRIPTION "${description}")
  set(QUENDRIX_RC_ICON ${QUENDRIX_RESOURCES}/quendrix.ico)
  set(QUENDRIX_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${QUENDRIX_RESOURCES}/program.manifest.in
                 ${QUENDRIX_RC_MANIFEST} @ONLY)
  configure_file(${QUENDRIX_RESOURCES}/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # windres does not see the files the .rc names.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${QUENDRIX_RC_ICON};${QUENDRIX_RC_MANIFEST}")
endfunction()

quendrix_add_resources(quendrix "Quendrix bitmap converter")
quendrix_add_resources(quendrix-view "Quendrix Image.img viewer")
