# The layers of src/ and which folder may include which. Every include points down: a folder
# includes only itself and the rows named on its line. The build links each folder's library
# to the libraries of the folders on its line, and fails (before compiling anything) when a file
# includes against the table.
#
# A row is "FOLDER: MAY-INCLUDE..."; a row may also name one header (host/host.h), which then
# holds for that header alone, and an entry may name one header of a folder instead of all of
# it. tests/, bench/, tools/ and fuzz/ sit above every layer and may include any of src/. Only the
# hosts' sources (src/host/*.cpp) may include SDL.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(TW_INCLUDE_TABLE
  # 1. No game knowledge.
  "base:        base"
  # 2. The screen model, the game state as data, and the host seam.
  "display:     base display"
  "state:       base state"
  "host/host.h: base"
  # 3. Input, then the file formats and their readers.
  "input:       base display state host/host.h input"
  "assets:      base display state host/host.h input assets"
  # 4. The game's context and the screen pieces many rooms share.
  "game:        base display state host/host.h input assets game"
  # 5. The controls: every clickable box with what its code does, the arsenal and firing, the
  # information area under the chart and the periscope's frame.
  "combat:      base display state host/host.h input assets game combat"
  # 6. The rooms and rules: siblings, sharing only through the layers below.
  "sea:         base display state host/host.h input assets game combat sea"
  "tick:        base display state host/host.h input assets game combat tick"
  "music:       base display state host/host.h input assets game music"
  "campaign:    base display state host/host.h input assets game combat campaign"
  # 7. Start-up, the flow, the main loop, the title, the help viewer and main.
  "app:         base display state host input assets game sea combat tick music campaign app"
  # The three hosts (the SDL window, the web page, the headless host), on the host core they share,
  # present the screen: they sit on the screen model, beside the game.
  "host:        base display host")

# The row for a file under src/ ("host/host.h" before "host"); empty when there is none.
function(tw_include_row relative out)
  string(REGEX MATCH "^[^/]+" folder "${relative}")
  set(found "")
  foreach(row IN LISTS TW_INCLUDE_TABLE)
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
    set(key "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    string(REGEX REPLACE "[ \t]+" ";" allowed "${allowed}")
    if(key STREQUAL relative)
      set(${out} "${allowed}" PARENT_SCOPE)
      return()
    endif()
    if(key STREQUAL folder)
      set(found "${allowed}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Checks every file of SOURCE_DIR against the table; a fatal error names each wrong include.
function(tw_check_includes source_dir)
  set(problems "")
  file(GLOB_RECURSE sources RELATIVE ${source_dir}/src ${source_dir}/src/*.h ${source_dir}/src/*.cpp)
  foreach(relative IN LISTS sources)
    tw_include_row("${relative}" allowed)
    if(NOT allowed)
      list(APPEND problems "src/${relative} lies in a folder that has no row in the table")
      continue()
    endif()
    file(STRINGS ${source_dir}/src/${relative} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
      set(included "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" target "${included}")
      if(NOT included MATCHES "/" OR NOT IS_DIRECTORY ${source_dir}/src/${target})
        continue()  # a file beside it, or one the build generates
      endif()
      if(NOT target IN_LIST allowed AND NOT included IN_LIST allowed)
        list(APPEND problems "src/${relative} includes ${included}, against the layers")
      endif()
    endforeach()
  endforeach()

  file(GLOB_RECURSE everything RELATIVE ${source_dir}
       ${source_dir}/src/*.h ${source_dir}/src/*.cpp ${source_dir}/tests/*.h
       ${source_dir}/tests/*.cpp ${source_dir}/bench/*.h ${source_dir}/bench/*.cpp
       ${source_dir}/tools/*.h ${source_dir}/tools/*.cpp ${source_dir}/fuzz/*.h
       ${source_dir}/fuzz/*.cpp)
  foreach(relative IN LISTS everything)
    if(relative MATCHES "^src/host/[^/]+\\.cpp$")
      continue()
    endif()
    file(STRINGS ${source_dir}/${relative} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
    if(hits)
      list(APPEND problems "${relative} includes SDL, which only src/host/*.cpp may")
    endif()
  endforeach()

  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Includes against the layer table (tools/layers.cmake):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  tw_check_includes(${SOURCE_DIR})
  if(STAMP)
    file(TOUCH ${STAMP})
  endif()
  message(STATUS "Every include points down the layers; SDL only in src/host/*.cpp")
endif()
