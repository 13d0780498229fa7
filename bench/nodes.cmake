# removeAllChildren of a node with many children, against creating and adding
# the same children (which the removal must not exceed by much per child).
add_executable(bench-nodes ${CMAKE_CURRENT_LIST_DIR}/bench_nodes.cpp)
target_link_libraries(bench-nodes PRIVATE engine benchmark::benchmark)
