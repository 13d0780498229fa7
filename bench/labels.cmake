# Creating many text labels of one font and size: time per label and the
# memory peak of the process (headless context).
add_executable(bench-labels ${CMAKE_CURRENT_LIST_DIR}/bench_labels.cpp)
target_link_libraries(bench-labels PRIVATE engine benchmark::benchmark)
