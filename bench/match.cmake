tavoro_add_bench(bench_match ${CMAKE_CURRENT_LIST_DIR}/bench_match.cpp)
target_link_libraries(bench_match PRIVATE tavoro_core_catalog)
