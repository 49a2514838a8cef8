# Needs a real window: `make bench` runs the programs under Xvfb.
tavoro_add_bench(bench_offline_library ${CMAKE_CURRENT_LIST_DIR}/bench_offline_library.cpp ${PROJECT_SOURCE_DIR}/tests/support/frame_monitor.cpp)
target_include_directories(bench_offline_library PRIVATE ${PROJECT_SOURCE_DIR}/src/app ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(bench_offline_library PRIVATE App Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Test QCoro6::Core)
target_link_options(bench_offline_library PRIVATE LINKER:--no-as-needed)
