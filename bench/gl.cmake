# Calls of module "gl" in the launched Lua state with a headless GL context,
# against a bare native function making the same GL call, and the table
# readers of rects, colours and blend functions.
add_executable(bench-gl ${CMAKE_CURRENT_LIST_DIR}/bench_gl.cpp)
target_link_libraries(bench-gl PRIVATE host benchmark::benchmark)
