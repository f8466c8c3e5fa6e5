# The Windows build: the program's resources (icon, version, manifest), the
# face it ships in data/, and the package (a zip to unpack anywhere and a
# per-user installer), made by `cmake --build build-windows --target package-windows`.

# Windows has no IPAGothic of its own.
include(cmake/shipped_font.cmake)

# The icon of the program and of its installer, every size in one file.
set(ICON_FILE ${CMAKE_BINARY_DIR}/yojishot.ico)
add_custom_command(
  OUTPUT ${ICON_FILE}
  COMMAND icotool -c -o ${ICON_FILE} ${ICON_OUTPUTS}
  DEPENDS ${ICON_OUTPUTS}
  COMMENT "Making the program's icon")
add_custom_target(windows_icon DEPENDS ${ICON_FILE})

# 1.1.0 as Windows writes versions: 1.1.0.0 and 1,1,0,0.
set(WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," WINDOWS_VERSION_COMMAS ${WINDOWS_VERSION})
set(MANIFEST_FILE ${CMAKE_BINARY_DIR}/yojishot.manifest)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/yojishot.manifest ${MANIFEST_FILE} @ONLY)
set(PROGRAM_FILE yojishot.exe)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/yojishot.rc.in ${CMAKE_BINARY_DIR}/yojishot.rc @ONLY)
target_sources(yojishot PRIVATE ${CMAKE_BINARY_DIR}/yojishot.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/yojishot.rc PROPERTIES OBJECT_DEPENDS "${ICON_FILE};${MANIFEST_FILE}")
add_dependencies(yojishot windows_icon)
# A windowed program: no console opens when it is double-clicked.
set_target_properties(yojishot PROPERTIES WIN32_EXECUTABLE ON)
