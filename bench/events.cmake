# Engine events reaching Lua handlers (listener touches, custom events, layer
# touches) against C++ listeners and bare Lua calls doing the same work.
add_executable(bench-events ${CMAKE_CURRENT_LIST_DIR}/bench_events.cpp)
target_link_libraries(bench-events PRIVATE host benchmark::benchmark)
