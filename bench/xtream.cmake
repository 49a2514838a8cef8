tavoro_add_bench(bench_xtream ${CMAKE_CURRENT_LIST_DIR}/bench_xtream.cpp)
target_link_libraries(bench_xtream PRIVATE tavoro_core_api tavoro_fakes)
