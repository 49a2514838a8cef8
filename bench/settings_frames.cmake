# Needs a real window: `make bench` runs the programs under Xvfb.
tavoro_add_bench(bench_settings_frames ${CMAKE_CURRENT_LIST_DIR}/bench_settings_frames.cpp ${PROJECT_SOURCE_DIR}/tests/support/frame_monitor.cpp)
target_include_directories(bench_settings_frames PRIVATE ${PROJECT_SOURCE_DIR}/src/app ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(bench_settings_frames PRIVATE App tavoro_fakes Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Test QCoro6::Core)
target_link_options(bench_settings_frames PRIVATE LINKER:--no-as-needed)
