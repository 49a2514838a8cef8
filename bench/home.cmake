tavoro_add_bench(bench_home ${CMAKE_CURRENT_LIST_DIR}/bench_home.cpp)
target_link_libraries(bench_home PRIVATE tavoro_core_home)
