tavoro_add_bench(bench_player ${CMAKE_CURRENT_LIST_DIR}/bench_player.cpp)
target_link_libraries(bench_player PRIVATE tavoro_player tavoro_fakes)
