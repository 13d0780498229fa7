# Frames of 500 physics bodies piling up in a box with contact listeners whose
# four handlers are Lua functions, against the same world with the handlers in
# C++ and with no listener at all.
add_executable(bench-physics ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp)
target_link_libraries(bench-physics PRIVATE host benchmark::benchmark)
