tavoro_add_bench(bench_relay ${CMAKE_CURRENT_LIST_DIR}/bench_relay.cpp)
target_link_libraries(bench_relay PRIVATE tavoro_core_relay)
