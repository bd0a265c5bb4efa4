# The picture record file "sub-all.v#q", packed from content/pictures.txt. A rule's OUTPUT may
# not name a file with "#", so the packer writes a neighbour without it, copied to the real name.
add_executable(picpack ${CMAKE_SOURCE_DIR}/tools/picpack.cpp)
target_link_libraries(picpack PRIVATE tidewolf_assets)
set(TW_PACKED_PICTURES ${CMAKE_BINARY_DIR}/generated/sub-all.packed)
add_custom_command(
  OUTPUT ${TW_PACKED_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND picpack --slots ${CMAKE_SOURCE_DIR}/content/pictures.txt ${TW_PACKED_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E copy ${TW_PACKED_PICTURES} "${TW_DATA_DIR}/sub-all.v#q"
  DEPENDS picpack ${CMAKE_SOURCE_DIR}/content/pictures.txt
  COMMENT "Packing the picture records"
  VERBATIM)
set_property(GLOBAL APPEND PROPERTY TW_DATA_OUTPUTS ${TW_PACKED_PICTURES})
