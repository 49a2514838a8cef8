tavoro_add_bench(bench_tmdb ${CMAKE_CURRENT_LIST_DIR}/bench_tmdb.cpp)
target_link_libraries(bench_tmdb PRIVATE tavoro_core_tmdb tavoro_fakes)
