# The generated binding scheme against bare native functions making the same
# engine calls, in the launched Lua state.
add_executable(bench-bindings ${CMAKE_CURRENT_LIST_DIR}/bench_bindings.cpp)
target_link_libraries(bench-bindings PRIVATE host benchmark::benchmark)
