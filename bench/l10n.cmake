tavoro_add_bench(bench_l10n ${CMAKE_CURRENT_LIST_DIR}/bench_l10n.cpp)
target_link_libraries(bench_l10n PRIVATE tavoro_l10n)
