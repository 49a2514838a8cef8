# Needs a real window: `make bench` runs the programs under Xvfb.
tavoro_add_bench(bench_vod_grid ${CMAKE_CURRENT_LIST_DIR}/bench_vod_grid.cpp ${PROJECT_SOURCE_DIR}/tests/support/frame_monitor.cpp)
target_include_directories(bench_vod_grid PRIVATE ${PROJECT_SOURCE_DIR}/src/app ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(bench_vod_grid PRIVATE App tavoro_fakes Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Test QCoro6::Core)
target_link_options(bench_vod_grid PRIVATE LINKER:--no-as-needed)
