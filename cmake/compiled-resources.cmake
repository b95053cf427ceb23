# A resource script compiled as on Windows, for our own platform: windres (binutils-mingw-w64-i686,
# which the Windows build needs as well) writes the script's .res file, and a generated C++ source
# holds its bytes, so the program carries its resources in itself and registers them at start with
# VpAddResourcesFromRes.
#
#   veilpane_compiled_resources(target script.rc NAMESPACE ns NAME kBytes [DEPENDS files...])
#
# adds to target the definitions of `const unsigned char ns::kBytes[]` and
# `const unsigned long ns::kBytesSize`, the .res file's bytes and their count. DEPENDS names the
# files the script includes (bitmaps, headers), relative to its folder.
find_program(VEILPANE_WINDRES i686-w64-mingw32-windres)
if(NOT VEILPANE_WINDRES)
  message(FATAL_ERROR "i686-w64-mingw32-windres not found: the resource scripts need binutils-mingw-w64-i686 "
                      "and gcc-mingw-w64-i686 (scripts/setup.sh installs them)")
endif()

function(veilpane_compiled_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 CR "" "NAMESPACE;NAME" "DEPENDS")
  get_filename_component(source "${script}" ABSOLUTE)
  get_filename_component(folder "${source}" DIRECTORY)
  get_filename_component(stem "${source}" NAME_WE)
  set(res "${CMAKE_CURRENT_BINARY_DIR}/${stem}.res")
  set(cpp "${CMAKE_CURRENT_BINARY_DIR}/${stem}_res.cpp")
  list(TRANSFORM CR_DEPENDS PREPEND "${folder}/")
  # Code page 936 for the script's narrow strings, as its #pragma code_page says too.
  add_custom_command(OUTPUT "${res}"
    COMMAND "${VEILPANE_WINDRES}" -c 936 -O res -I "${folder}" -i "${source}" -o "${res}"
    DEPENDS "${source}" ${CR_DEPENDS}
    WORKING_DIRECTORY "${folder}"
    COMMENT "Compiling the resources of ${script}"
    VERBATIM)
  add_custom_command(OUTPUT "${cpp}"
    COMMAND "${CMAKE_COMMAND}" "-DRES=${res}" "-DOUT=${cpp}" "-DNAMESPACE=${CR_NAMESPACE}" "-DNAME=${CR_NAME}"
            "-DSCRIPT=${script}" -P "${CMAKE_SOURCE_DIR}/cmake/embed-res.cmake"
    DEPENDS "${res}" "${CMAKE_SOURCE_DIR}/cmake/embed-res.cmake"
    VERBATIM)
  target_sources(${target} PRIVATE "${cpp}")
endfunction()
