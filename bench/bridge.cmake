# The bridge benchmarks: known-object pushes and member calls against bare
# native functions, and the memory one object costs once Lua knows it.
add_executable(bench-bridge ${CMAKE_CURRENT_LIST_DIR}/bench_bridge.cpp)
target_link_libraries(bench-bridge PRIVATE host benchmark::benchmark)
