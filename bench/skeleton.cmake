# A frame of 100 animated skeleton nodes (update and batching) against the same
# skeletons posed with the runtime alone.
find_package(PNG REQUIRED)
add_executable(bench-skeleton ${CMAKE_CURRENT_LIST_DIR}/bench_skeleton.cpp)
target_link_libraries(bench-skeleton PRIVATE skeleton engine PNG::PNG benchmark::benchmark)
