# The music player: the Nuked OPL3 chip emulator (third_party/nuked-opl3, its own library), the
# General MIDI bank of FM instruments built from content/fmbank.txt, and sngwav, which renders a
# song file to a WAV file. The tests and benchmarks also link libadplug, whose unmodified copy of
# the same emulator is the measure of ours.
add_subdirectory(${CMAKE_SOURCE_DIR}/third_party/nuked-opl3 ${CMAKE_BINARY_DIR}/nuked-opl3)
target_link_libraries(tidewolf_music PRIVATE nuked_opl3)
if(TIDEWOLF_TESTS OR TIDEWOLF_BENCH)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ADPLUG REQUIRED IMPORTED_TARGET adplug)
endif()

add_executable(fmbankgen ${CMAKE_SOURCE_DIR}/tools/fmbankgen.cpp)
add_custom_command(
  OUTPUT ${TW_GENERATED}/fm_bank_data.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_GENERATED}
  COMMAND fmbankgen ${CMAKE_SOURCE_DIR}/content/fmbank.txt ${TW_GENERATED}/fm_bank_data.cpp
  DEPENDS fmbankgen ${CMAKE_SOURCE_DIR}/content/fmbank.txt
  COMMENT "Building the General MIDI bank of FM instruments")
target_sources(tidewolf_music PRIVATE ${TW_GENERATED}/fm_bank_data.cpp)

add_executable(sngwav ${CMAKE_SOURCE_DIR}/tools/sngwav.cpp)
target_link_libraries(sngwav PRIVATE tidewolf_music tidewolf_hosts)
