tavoro_add_bench(bench_sports ${CMAKE_CURRENT_LIST_DIR}/bench_sports.cpp)
target_link_libraries(bench_sports PRIVATE tavoro_core_sports)
