# Collects the sources of a folder (recursively) so that new files join their
# target without touching the build files.
function(game_host_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.c")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# A GoogleTest executable. Its tests run in one process (a process start of a
# sanitizer build costs most of a second), or in SHARDS processes that split
# the tests between them, one ctest test each ("<name>" or
# "<name>.shard<i>of<n>"); gtest names every failing case in the output that
# ctest --output-on-failure shows. ISOLATED runs each case in a child
# process forked from one that has started but run no case
# (tests/support/forked_main.cpp), for cases that need a fresh engine.
# Tests talk only to their own loopback servers, so no proxy from the
# environment is used. Every test keeps the games' writable folders
# ($XDG_DATA_HOME/<game>/) in GAME_HOST_TEST_DATA_HOME, below the build
# folder, never among the user's own data.
#   game_host_gtest(NAME name SOURCES ... LIBS ... [SHARDS n] [ISOLATED] [OWN_PROCESS patterns...])
set(GAME_HOST_TEST_DATA_HOME ${CMAKE_BINARY_DIR}/test-data-home)
set(GAME_HOST_GTEST_ENV
    "XDG_DATA_HOME=${GAME_HOST_TEST_DATA_HOME}"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-driver.supp"
    "GAME_HOST_HEADLESS=1" "no_proxy=*" "NO_PROXY=*")
# The tests that run longest, with their seconds in a 2-core sanitizer run.
# ctest starts the costliest tests first; without these figures a fresh build
# folder (no timings of a previous run yet) starts them in the order they were
# added, and a long test begun last keeps one core busy while the other idles.
set(GAME_HOST_TEST_COSTS
    game_host_test=15 ui_tests=12 lua.binding_fuzz.1_4=11 lua.binding_fuzz.5_8=11 lua.binding_fuzz.9_12=11
    lua.binding_fuzz.13_16=11 extension_tests=20
    studio_tests=8 drawing_test=7 skeleton_fuzz_json=6 window_input_test=6 lua.ccui_new_sweep_spec=5
    bindings_network_test=5 engine_base_test=5 skeleton_fuzz_atlas=5 network_tests=4 physics_tests=4
    lua.cc_assets_manager_spec=4 lua.example_game_spec=3 skeleton_nodes_test=3 engine_2d_tree_test=3
    engine_2d_test=3 lua.cc_physics_spec=3 label_effects_test=7 window_screenshot_test=5)
# Sets the COST of a test (called where the test is added) from that table; a
# shard "<name>.shard<i>of<n>" takes the figure of <name>.
function(game_host_test_cost test)
  string(REGEX REPLACE "\\.shard[0-9]+of[0-9]+$" "" base "${test}")
  foreach(entry IN LISTS GAME_HOST_TEST_COSTS)
    if(entry MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL base)
      set_tests_properties(${test} PROPERTIES COST ${CMAKE_MATCH_2})
    endif()
  endforeach()
endfunction()

# The include root of the tests below the program: the tests' tree, and the
# engine's private headers (an engine test may reach inside the engine).
set(GAME_HOST_TEST_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include/tests)
file(MAKE_DIRECTORY ${GAME_HOST_TEST_INCLUDE_ROOT}/engine)
foreach(rel IN ITEMS tests engine/src)
  if(NOT EXISTS ${GAME_HOST_TEST_INCLUDE_ROOT}/${rel})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${rel} ${GAME_HOST_TEST_INCLUDE_ROOT}/${rel} SYMBOLIC)
  endif()
endforeach()

function(game_host_gtest)
  cmake_parse_arguments(T "ISOLATED" "NAME;SHARDS" "SOURCES;LIBS;OWN_PROCESS" ${ARGN})
  # OWN_PROCESS <patterns>: only the cases these name (gtest names, * and ?)
  # run each in a forked process of its own; the others share one process.
  set(own_process "")
  if(T_OWN_PROCESS)
    set(T_ISOLATED ON)
    list(JOIN T_OWN_PROCESS ":" own_process)
    set(own_process ";GAME_HOST_TEST_OWN_PROCESS=${own_process}")
  endif()
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  # A test that uses the host or the test support (both carry the shared
  # libraries of a shared program) reaches the layers it names through them
  # too, so that no layer is linked into the process twice. A test of one
  # layer alone links just that layer.
  set(libs ${T_LIBS})
  if(GAME_HOST_SHARED_PROGRAM AND ("host" IN_LIST libs OR "test_support" IN_LIST libs))
    set(layers ${libs})
    list(FILTER layers INCLUDE REGEX "^(${GAME_HOST_PROGRAM_LAYER_PATTERN})$")
    list(FILTER libs EXCLUDE REGEX "^(${GAME_HOST_PROGRAM_LAYER_PATTERN})$")
    game_host_use_layers(${T_NAME} PRIVATE ${layers})
  endif()
  if(T_ISOLATED)
    target_link_libraries(${T_NAME} PRIVATE ${libs} GTest::gtest game_host_forked_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${libs} GTest::gtest GTest::gtest_main)
  endif()
  # A test of the whole program (host) sees the project root; a test of a
  # lower layer sees only the include roots of the layers it links, as the
  # layer itself does, and the tests' own tree ("tests/support/launched.h").
  if("host" IN_LIST T_LIBS)
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  else()
    target_include_directories(${T_NAME} PRIVATE ${GAME_HOST_TEST_INCLUDE_ROOT} ${PROJECT_SOURCE_DIR}/tests)
  endif()
  if(TARGET game_host_test_pch)
    target_precompile_headers(${T_NAME} REUSE_FROM game_host_test_pch)
  endif()
  # A test executable's sources compile eight to a unit (they share GoogleTest
  # and most engine headers); a source whose names clash with another's is
  # marked SKIP_UNITY_BUILD_INCLUSION where it is listed and compiles alone.
  # How the sources are grouped decides the order their cases run in, so a
  # case never counts on the cases run before it in the process.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(i RANGE 0 ${last})
    if(T_SHARDS EQUAL 1)
      set(test ${T_NAME})
    else()
      math(EXPR n "${i} + 1")
      set(test ${T_NAME}.shard${n}of${T_SHARDS})
    endif()
    add_test(NAME ${test} COMMAND ${T_NAME} --gtest_color=no WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The shards of one executable run side by side in one game folder: each
    # keeps its writable folder (and so its user defaults) apart.
    set(env ${GAME_HOST_GTEST_ENV})
    if(T_SHARDS GREATER 1)
      list(TRANSFORM env REPLACE "^XDG_DATA_HOME=.*$" "XDG_DATA_HOME=${GAME_HOST_TEST_DATA_HOME}/shard${n}")
    endif()
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}${own_process}")
    game_host_test_cost(${test})
  endforeach()
endfunction()

# Gives a layer its own include root: ${CMAKE_BINARY_DIR}/include/<target>
# holds links to the listed source paths (files or folders, relative to the
# project), and only those. A layer sees the roots of the layers it links, so
# an include of a layer above it does not compile.
function(game_host_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(rel IN LISTS ARGN)
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${rel})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${rel} ${root}/${rel} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A binding module: the static library of the .cpp files of the calling
# folder, with the folder as its include root, linked below the application
# as a whole archive (its declarations enter the class tables when the
# program starts, not through a reference).
#   game_host_bindings(<target> [DEPENDS <module targets>] [LIBS <libraries>])
function(game_host_bindings target)
  cmake_parse_arguments(B "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_compile_options(${target} PRIVATE ${binding_debug_flags})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  game_host_include_root(${target} ${rel})
  # Another module is seen through its include root only: every module is
  # linked once, as a whole archive, below the application.
  foreach(dep IN LISTS B_DEPENDS)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_link_libraries(${target} PRIVATE binding runtime bridge ${B_LIBS})
  target_link_libraries(${target} PUBLIC engine lua)
  if(TARGET game_host_binding_pch)
    target_precompile_headers(${target} REUSE_FROM game_host_binding_pch)
  endif()
  # A module's sources compile eight to a unit: they share most of their
  # headers (the templates, the engine classes they bind), which a unit
  # parses once. A unit holds sources of one module only (the module header
  # a source includes first names it: a folder may hold several modules); a
  # registration source, which expands its class list once more, and a
  # source of no module compile alone.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(module_keys)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME)
    file(STRINGS ${source} module_includes REGEX "^#include \"bindings/.*_module\\.h\"")
    file(STRINGS ${source} expands REGEX "_classes\\.inc\"")
    if(NOT module_includes OR expands OR name MATCHES "_register(_all)?\\.cpp$")
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    list(GET module_includes 0 first)
    string(REGEX REPLACE ".*/([A-Za-z0-9_]+)_module\\.h.*" "\\1" key "${first}")
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / 8")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${key}_${batch})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY GAME_HOST_BINDING_MODULES ${target})
endfunction()

# A layer reaches another only through an include root, so an include that
# climbs out of its folder ("../") would bypass the layer rules: the
# configuration refuses it and names the line.
function(game_host_refuse_relative_includes)
  # Every folder of the project but build trees and hidden ones.
  file(GLOB tops LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/*)
  set(patterns)
  foreach(top IN LISTS tops)
    get_filename_component(name ${top} NAME)
    if(IS_DIRECTORY ${top} AND NOT name MATCHES "^(build|\\.)")
      list(APPEND patterns ${top}/*.c ${top}/*.cpp ${top}/*.h ${top}/*.inc)
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(found)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${source})
      list(APPEND found "${rel}: ${line}")
    endforeach()
  endforeach()
  if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "An include climbs out of its folder; include through the layer's include root instead:\n  ${text}")
  endif()
endfunction()

# The engine's floors and the check of its includes against them.
include(${CMAKE_CURRENT_LIST_DIR}/EngineFloors.cmake)
