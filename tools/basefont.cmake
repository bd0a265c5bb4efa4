# Builds the game's 9 x 9 font "basefont.dat" from content/basefont.txt.
add_executable(basefontgen ${CMAKE_SOURCE_DIR}/tools/basefontgen.cpp)
target_include_directories(basefontgen PRIVATE ${CMAKE_SOURCE_DIR}/src)  # the font layout
add_custom_command(
  OUTPUT ${TW_DATA_DIR}/basefont.dat
  COMMAND basefontgen ${CMAKE_SOURCE_DIR}/content/basefont.txt ${TW_DATA_DIR}/basefont.dat
  DEPENDS basefontgen ${CMAKE_SOURCE_DIR}/content/basefont.txt
  COMMENT "Building the 9 x 9 font")
set_property(GLOBAL APPEND PROPERTY TW_DATA_OUTPUTS ${TW_DATA_DIR}/basefont.dat)
