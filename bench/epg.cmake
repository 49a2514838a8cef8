tavoro_add_bench(bench_epg ${CMAKE_CURRENT_LIST_DIR}/bench_epg.cpp)
target_link_libraries(bench_epg PRIVATE tavoro_core_epg tavoro_core_sports tavoro_fakes)
