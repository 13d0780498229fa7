# Frame cost of many moving sprites through the scene graph and the renderer,
# against a bare GL loop drawing the same quads in one call (headless context).
add_executable(bench-draw ${CMAKE_CURRENT_LIST_DIR}/bench_draw.cpp)
target_link_libraries(bench-draw PRIVATE engine benchmark::benchmark)
