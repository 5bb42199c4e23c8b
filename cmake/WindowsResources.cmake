# Windows resources of the programs: the icon Explorer and the taskbar show, the version block of
# the file's properties and, for window programs, the application manifest.
enable_language(RC)

find_program(QUILLANE_ICOTOOL icotool REQUIRED)

set(QUILLANE_WINDOWS_RESOURCE_SOURCE_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)
set(QUILLANE_WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows-resources/quillane.ico)

# Up to 128 pixels, as 32-bit BMP entries, which every Windows draws (PNG entries need Vista);
# the 256-pixel picture would add a quarter megabyte to every program as a BMP.
set(icon_pictures)
foreach(size 16 24 32 48 64 72 96 128)
  list(APPEND icon_pictures ${PROJECT_SOURCE_DIR}/app/pictures/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${QUILLANE_WINDOWS_ICON}
  COMMAND ${QUILLANE_ICOTOOL} --create --bit-depth=32 --output=${QUILLANE_WINDOWS_ICON} ${icon_pictures}
  DEPENDS ${icon_pictures}
  COMMENT "Making the program icon quillane.ico"
  VERBATIM)
add_custom_target(quillane_windows_icon DEPENDS ${QUILLANE_WINDOWS_ICON})
unset(icon_pictures)

# A resource script's string: quotes doubled, backslashes escaped.
function(quillane_rc_string_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\"\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# quillane_add_windows_resources(target [MANIFEST]): gives the program the icon and the version
# block; MANIFEST adds the manifest a window program needs for the current look of its controls.
function(quillane_add_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "MANIFEST" "" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quillane_add_windows_resources: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  quillane_rc_string_literal(RC_ICON_FILE "${QUILLANE_WINDOWS_ICON}")
  set(RC_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(RC_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  quillane_rc_string_literal(RC_PRODUCT_VERSION "${QUILLANE_VERSION_TEXT}")
  set(RC_MANIFEST_LINE "")
  set(resource_inputs ${QUILLANE_WINDOWS_ICON})
  if(arg_MANIFEST)
    set(manifest ${QUILLANE_WINDOWS_RESOURCE_SOURCE_DIR}/quillane.manifest)
    quillane_rc_string_literal(manifest_literal "${manifest}")
    set(RC_MANIFEST_LINE "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest_literal}\"")
    list(APPEND resource_inputs ${manifest})
  endif()

  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources.rc)
  configure_file(${QUILLANE_WINDOWS_RESOURCE_SOURCE_DIR}/resources.rc.in ${script} @ONLY)
  # windres names no included files for the build to watch, so they are named here.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${resource_inputs}")
  target_sources(${target} PRIVATE ${script})
  add_dependencies(${target} quillane_windows_icon)
endfunction()
