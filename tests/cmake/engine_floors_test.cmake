# The floor check of the engine's includes (cmake/EngineFloors.cmake), run on a
# small engine of three floors (base, 2d, director) made for each case: one
# file holds the case's include, and the check must pass or fail as the case
# says, naming the line when it fails.
#   cmake -DCHECKS=<project>/cmake -DWORK=<scratch folder> -P engine_floors_test.cmake
# Run with -DRUN_ROOT=<engine> -DRUN_TIES=<ties> it is the check alone, on that engine.
cmake_minimum_required(VERSION 3.20)
if(DEFINED RUN_ROOT)
  include(${CHECKS}/EngineFloors.cmake)
  game_host_engine_floors(ROOT ${RUN_ROOT} FLOORS base 2d director TIES ${RUN_TIES})
  return()
endif()

# Each case: name | file under the engine | its include line | listed ties | pass or fail
set(cases
    "quoted, from a lower floor|src/2d/Camera.cpp|#include \"director/Director.h\"||fail"
    "angle brackets, from a lower floor|src/2d/Camera.cpp|#include <director/Director.h>||fail"
    "angle brackets, spaced|src/2d/Camera.cpp|  #  include   <director/Director.h>||fail"
    "a header, angle brackets|include/2d/Camera.h|#include <director/Director.h>||fail"
    "a path folded through ..|src/2d/Camera.cpp|#include \"base/../director/Director.h\"||fail"
    "angle brackets folded through ..|src/base/Clock.cpp|#include <2d/../director/Director.h>||fail"
    "a path from the file's own folder|src/2d/Camera.cpp|#include \"../director/Loop.h\"||fail"
    "the same include, listed as a tie|src/2d/Camera.cpp|#include <director/Director.h>|src/2d/Camera.cpp:director|pass"
    "a listed tie that no longer climbs|src/2d/Camera.cpp|#include \"base/Ref.h\"|src/2d/Camera.cpp:director|fail"
    "downward, angle brackets|src/director/Loop.cpp|#include <base/Ref.h>||pass"
    "downward, from the file's own folder|src/director/Loop.cpp|#include \"../base/Ref.h\"||pass"
    "its own folder|src/2d/Camera.cpp|#include \"Camera.h\"||pass"
    "a system header with a folder|src/base/Clock.cpp|#include <GL/glew.h>||pass"
    "a system header|src/base/Clock.cpp|#include <vector>||pass")

set(passed 0)
set(failed 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 path)
  list(GET fields 2 line)
  list(GET fields 3 ties)
  list(GET fields 4 expected)
  math(EXPR index "${index} + 1")
  set(root ${WORK}/case${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/src/base/Ref.h "#pragma once\n")
  file(WRITE ${root}/src/2d/Camera.h "#pragma once\n#include \"base/Ref.h\"\n")
  file(WRITE ${root}/include/director/Director.h "#pragma once\n#include \"2d/Camera.h\"\n")
  file(WRITE ${root}/src/director/Loop.h "#pragma once\n")
  file(APPEND ${root}/${path} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DCHECKS=${CHECKS} -DRUN_ROOT=${root} "-DRUN_TIES=${ties}" -P
                          ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(verdict pass)
  if(NOT code EQUAL 0)
    set(verdict fail)
  endif()
  set(ok TRUE)
  if(NOT verdict STREQUAL expected)
    set(ok FALSE)
  elseif(verdict STREQUAL "fail" AND ties STREQUAL "")
    # A refusal names the file and the line as written.
    string(FIND "${out}" "${path}: ${line}" at)
    if(at LESS 0)
      set(ok FALSE)
    endif()
  endif()
  if(ok)
    math(EXPR passed "${passed} + 1")
  else()
    math(EXPR failed "${failed} + 1")
    message("FAILED: ${name}: ${path} with '${line}' should ${expected}, did ${verdict}:\n${out}")
  endif()
endforeach()
message("${passed} passed, ${failed} failed")
if(failed GREATER 0)
  message(FATAL_ERROR "the floor check misjudged ${failed} case(s)")
endif()
