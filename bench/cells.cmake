tavoro_add_bench(bench_cells ${CMAKE_CURRENT_LIST_DIR}/bench_cells.cpp)
target_link_libraries(bench_cells PRIVATE tavoro_framework)
