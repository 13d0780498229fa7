# reloadData of table views of a thousand, a million and a billion cells,
# with a native data source and with Lua handlers.
add_executable(bench-tableview ${CMAKE_CURRENT_LIST_DIR}/bench_tableview.cpp)
target_link_libraries(bench-tableview PRIVATE host benchmark::benchmark)
