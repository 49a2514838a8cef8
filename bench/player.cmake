tavoro_add_bench(bench_player ${CMAKE_CURRENT_LIST_DIR}/bench_player.cpp)
target_link_libraries(bench_player PRIVATE tavoro_player tavoro_fakes)
# the film bar's redraw count runs over the scriptable engine of the tests, when they are built
if(TARGET tavoro_player_testing)
  target_link_libraries(bench_player PRIVATE tavoro_player_testing)
  target_compile_definitions(bench_player PRIVATE TAVORO_BENCH_FAKE_ENGINE)
endif()
