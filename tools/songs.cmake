# The three songs "subsong.sng", "seasong.sng" and "iraq.sng", each built from its note source
# content/NAME.txt (the notation is described at the top of tools/songgen.cpp).
add_executable(songgen ${CMAKE_SOURCE_DIR}/tools/songgen.cpp)
target_link_libraries(songgen PRIVATE tidewolf_music)
foreach(song subsong seasong iraq)
  add_custom_command(
    OUTPUT ${TW_DATA_DIR}/${song}.sng
    COMMAND songgen ${CMAKE_SOURCE_DIR}/content/${song}.txt ${TW_DATA_DIR}/${song}.sng
    DEPENDS songgen ${CMAKE_SOURCE_DIR}/content/${song}.txt
    COMMENT "Building the song ${song}.sng"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY TW_DATA_OUTPUTS ${TW_DATA_DIR}/${song}.sng)
endforeach()
