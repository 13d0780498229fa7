# What hostile text costs a label: characters no installed font has, and an
# outline far wider than the text (headless context).
add_executable(bench-text-limits ${CMAKE_CURRENT_LIST_DIR}/bench_text_limits.cpp)
target_link_libraries(bench-text-limits PRIVATE engine benchmark::benchmark)
