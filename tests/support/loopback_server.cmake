# LoopbackServer as a library of its own: the tests' support links it, and so does the settings
# load's benchmark in tools/bench, which builds without the tests. Both include this file; the
# first to do so makes the target.
include_guard(GLOBAL)
add_library(telvorix_loopback_server STATIC
  ${CMAKE_CURRENT_LIST_DIR}/loopback_server.cpp ${CMAKE_CURRENT_LIST_DIR}/loopback_server.h)
# Included as "support/loopback_server.h", as every piece of the tests' support is.
target_include_directories(telvorix_loopback_server PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(telvorix_loopback_server PUBLIC Qt6::Core)
