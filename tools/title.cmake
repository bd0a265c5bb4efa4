# The title picture "sub.v~q": drawn from content/title.txt with the game's own operations.
add_executable(titlegen ${CMAKE_SOURCE_DIR}/tools/titlegen.cpp)
target_link_libraries(titlegen PRIVATE tidewolf_assets)
add_custom_command(
  OUTPUT "${TW_DATA_DIR}/sub.v~q"
  COMMAND titlegen "${CMAKE_SOURCE_DIR}/content/title.txt" "${TW_DATA_DIR}/sub.v~q"
  DEPENDS titlegen "${CMAKE_SOURCE_DIR}/content/title.txt"
  COMMENT "Drawing the title picture"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY TW_DATA_OUTPUTS "${TW_DATA_DIR}/sub.v~q")
