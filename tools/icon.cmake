# The program's icon, cut from the title picture around the conning tower and its wolf: one
# PNG for each size of the desktop's icon theme, each picture pixel a whole block of pixels.
add_executable(icongen ${CMAKE_SOURCE_DIR}/tools/icongen.cpp)
target_link_libraries(icongen PRIVATE tidewolf_assets tidewolf_hosts)
set(TW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(TW_ICON_CUT 111 48 64)  # x, y and side of the square in the title picture
set(TW_ICON_FILES "")
foreach(scale 1 2 4)
  math(EXPR size "64 * ${scale}")
  set(icon ${TW_ICON_DIR}/${size}x${size}/apps/tidewolf.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_ICON_DIR}/${size}x${size}/apps
    COMMAND icongen "${TW_DATA_DIR}/sub.v~q" ${icon} ${TW_ICON_CUT} ${scale}
    DEPENDS icongen "${TW_DATA_DIR}/sub.v~q"
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND TW_ICON_FILES ${icon})
endforeach()
add_custom_target(tidewolf_icon ALL DEPENDS ${TW_ICON_FILES})
# The title picture is built by the data target; building it first keeps this target from
# drawing the same file at the same time and reading it half written.
add_dependencies(tidewolf_icon tidewolf_data)
