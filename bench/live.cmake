# Needs a real window: `make bench` runs the programs under Xvfb.
tavoro_add_bench(bench_live ${CMAKE_CURRENT_LIST_DIR}/bench_live.cpp ${PROJECT_SOURCE_DIR}/tests/support/frame_monitor.cpp)
target_include_directories(bench_live PRIVATE ${PROJECT_SOURCE_DIR}/src/app ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(bench_live PRIVATE App tavoro_feature_live tavoro_fakes Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Test QCoro6::Core)
target_link_options(bench_live PRIVATE LINKER:--no-as-needed)
# the bench's glXSwapBuffers stands in front of the GL library's, to time each present
target_link_options(bench_live PRIVATE LINKER:--export-dynamic-symbol=glXSwapBuffers)
target_link_libraries(bench_live PRIVATE ${CMAKE_DL_LIBS})
