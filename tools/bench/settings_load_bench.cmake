# The settings load's four requests against curl (tools/bench/settings_load runs it).
add_executable(bench_settings_load settings_load_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/loopback_server.cpp)
target_include_directories(bench_settings_load PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_settings_load PRIVATE telvorix_system)
