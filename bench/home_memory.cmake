# Needs a real window (`make bench` runs the programs under Xvfb) and the fakes' programs.
tavoro_add_bench(bench_home_memory ${CMAKE_CURRENT_LIST_DIR}/bench_home_memory.cpp ${PROJECT_SOURCE_DIR}/tests/support/frame_monitor.cpp)
target_include_directories(bench_home_memory PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(bench_home_memory PRIVATE App Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Test QCoro6::Core)
target_link_options(bench_home_memory PRIVATE LINKER:--no-as-needed)
add_dependencies(bench_home_memory tavoro_fake_panel tavoro_fake_backend tavoro_fake_tmdb tavoro-intro-sound)
