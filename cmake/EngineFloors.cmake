# The engine's folders stand in floors: a source or header of one folder may
# include its own floor and those below it, never one above. FLOORS lists the
# floors from the ground up, the folders of one floor joined by commas; TIES
# lists the upward includes that stay, as "<path under the engine>:<folder>"
# (each with its reason where it is listed). Any other upward include, or a
# folder with no floor, fails the configuration and names the file. ROOT is
# the engine's folder (src/ and include/ below it); the calling folder if left
# out.
#
# Every form of include is read as the compiler reads it: quoted or in angle
# brackets, and with its path folded ("renderer/../director/Director.h" is
# "director/Director.h"). A quoted path that names a file from the including
# file's own folder ("../director/Director.h") is taken from there, as the
# compiler takes it; any other from an include root. An angle-bracket path
# whose first folder is no engine folder (<GL/glew.h>) is a system header.
#   game_host_engine_floors([ROOT <dir>] FLOORS <floor>... TIES <file:folder>...)
function(game_host_engine_floors)
  cmake_parse_arguments(W "" "ROOT" "FLOORS;TIES" ${ARGN})
  set(level 0)
  set(folders)
  foreach(floor IN LISTS W_FLOORS)
    string(REPLACE "," ";" names "${floor}")
    foreach(name IN LISTS names)
      set(floor_of_${name} ${level})
      list(APPEND folders ${name})
    endforeach()
    math(EXPR level "${level} + 1")
  endforeach()
  set(engine ${CMAKE_CURRENT_SOURCE_DIR})
  if(W_ROOT)
    set(engine ${W_ROOT})
  endif()
  set(patterns ${engine}/src/*.cpp ${engine}/src/*.h ${engine}/src/*.inc ${engine}/include/*.h ${engine}/include/*.inc)
  # A new file configures again; a script (the check's own test) has no configure to repeat.
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE files ${patterns})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  endif()
  set(include_line "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
  set(found)
  set(used_ties)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel ${engine} ${file})
    string(REGEX REPLACE "^(src|include)/([^/]+)/.*" "\\2" own "${rel}")
    if(own STREQUAL rel OR NOT DEFINED floor_of_${own})
      list(APPEND found "${rel}: its folder has no floor in engine/CMakeLists.txt")
      continue()
    endif()
    get_filename_component(here ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "${include_line}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${include_line}" ignored "${line}")
      set(quote "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      set(target)
      get_filename_component(beside "${path}" ABSOLUTE BASE_DIR ${here})
      if(quote STREQUAL "\"" AND EXISTS "${beside}")
        # Found from the including file's folder: the engine folder it lies in.
        file(RELATIVE_PATH from_engine ${engine} ${beside})
        if(from_engine MATCHES "^(src|include)/([^/]+)/")
          set(target ${CMAKE_MATCH_2})
        endif()
      else()
        cmake_path(NORMAL_PATH path)
        if(path MATCHES "^([^/.][^/]*)/")
          set(target ${CMAKE_MATCH_1})
        endif()
      endif()
      if(NOT target OR NOT DEFINED floor_of_${target})
        continue()
      endif()
      if(floor_of_${target} GREATER floor_of_${own})
        if("${rel}:${target}" IN_LIST W_TIES)
          list(APPEND used_ties "${rel}:${target}")
        else()
          list(APPEND found "${rel}: ${line} (${own} is below ${target})")
        endif()
      endif()
    endforeach()
  endforeach()
  # A tie that no longer climbs leaves the list, so the list stays the truth.
  foreach(tie IN LISTS W_TIES)
    if(NOT tie IN_LIST used_ties)
      list(APPEND found "${tie}: listed as an upward tie but includes nothing above its floor")
    endif()
  endforeach()
  if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "An engine file includes a folder above its own floor (see the floors in engine/CMakeLists.txt):\n  ${text}")
  endif()
endfunction()
