# cmake --install on Linux: the kit a host developer builds against.
#   bin/veilpane-host                          the reference host
#   lib/libveilpane-win32.so.0, -mfc.so.0      the platform (Win32-shaped) and the MFC-shaped library
#   lib/veilpane/libveilpane.so                the plug-in, in a folder of its own
#   include/veilpane/                          the bus header and the platform's public headers
#   lib/cmake/veilpane/, lib/pkgconfig/        find_package(veilpane CONFIG) and pkg-config veilpane
#   share/veilpane/keyboard.bmp                the keyboard button's face, bitmap 232 of a host
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(vp_plugin_dir ${CMAKE_INSTALL_LIBDIR}/veilpane)
set(vp_header_dir ${CMAKE_INSTALL_INCLUDEDIR}/veilpane)
set(vp_data_dir ${CMAKE_INSTALL_DATADIR}/veilpane)

# Versioned names of our own, so that the libraries sit in a shared lib/ beside anything else.
set_target_properties(vpwin32 PROPERTIES OUTPUT_NAME veilpane-win32 VERSION ${PROJECT_VERSION}
                                         SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set_target_properties(vpmfc PROPERTIES OUTPUT_NAME veilpane-mfc VERSION ${PROJECT_VERSION}
                                       SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
# The plug-in lives in its own folder in the build tree too, one level below the libraries it needs.
set_target_properties(veilpane PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${vp_plugin_dir}
  BUILD_RPATH "$ORIGIN/.." INSTALL_RPATH "$ORIGIN/..")
set_target_properties(veilpane-host PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
file(RELATIVE_PATH vp_plugin_from_bin /${CMAKE_INSTALL_BINDIR} /${vp_plugin_dir}/libveilpane.so)
target_compile_definitions(vphost PRIVATE VEILPANE_PLUGIN_FROM_BIN="${vp_plugin_from_bin}")

install(TARGETS vpwin32 vpmfc EXPORT veilpaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${vp_header_dir} ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS veilpane LIBRARY DESTINATION ${vp_plugin_dir})
install(TARGETS veilpane-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY platform/win32/include/ platform/portable/include/ platform/mfc/include/ DESTINATION ${vp_header_dir}
  FILES_MATCHING PATTERN "*.h")
install(FILES host/keyboard.bmp DESTINATION ${vp_data_dir})

install(EXPORT veilpaneTargets NAMESPACE veilpane:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/veilpane)
configure_package_config_file(cmake/veilpaneConfig.cmake.in ${CMAKE_BINARY_DIR}/veilpaneConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/veilpane
  PATH_VARS vp_plugin_dir vp_header_dir vp_data_dir)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/veilpaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)  # before 1.0 a minor version may change the interface
install(FILES ${CMAKE_BINARY_DIR}/veilpaneConfig.cmake ${CMAKE_BINARY_DIR}/veilpaneConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/veilpane)
file(RELATIVE_PATH vp_pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" vp_pc_to_prefix "${vp_pc_to_prefix}")
configure_file(cmake/veilpane.pc.in ${CMAKE_BINARY_DIR}/veilpane.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/veilpane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
