# Needs a real window: `make bench` runs the programs under Xvfb.
tavoro_add_bench(bench_ai_search_effects ${CMAKE_CURRENT_LIST_DIR}/bench_ai_search_effects.cpp)
target_include_directories(bench_ai_search_effects PRIVATE ${PROJECT_SOURCE_DIR}/src/app ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(bench_ai_search_effects PRIVATE App Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Test)
target_link_options(bench_ai_search_effects PRIVATE LINKER:--no-as-needed)
