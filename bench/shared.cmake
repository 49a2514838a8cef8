# Needs a real window: `make bench` runs the programs under Xvfb.
tavoro_add_bench(bench_shared ${CMAKE_CURRENT_LIST_DIR}/bench_shared.cpp)
target_include_directories(bench_shared PRIVATE ${PROJECT_SOURCE_DIR}/src/app ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(bench_shared PRIVATE App Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Test)
target_link_options(bench_shared PRIVATE LINKER:--no-as-needed)
