# The real Linux media layer (GStreamer), without the core: real files, real time.
add_executable(posix_media_tests
  ${CMAKE_CURRENT_LIST_DIR}/media_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_gst_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_timing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_output_test.cpp)
target_link_libraries(posix_media_tests PRIVATE platform_posix GTest::gtest_main Threads::Threads)
# The layer logs each open and each end: into the build tree, not the user's log.
set(posix_test_log_home XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/state)
gtest_discover_tests(posix_media_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120 ENVIRONMENT ${posix_test_log_home})

# The terminal's key bytes, decoded without a terminal.
add_executable(terminal_keys_tests ${CMAKE_CURRENT_LIST_DIR}/key_decoder_test.cpp)
target_link_libraries(terminal_keys_tests PRIVATE platform_posix GTest::gtest_main)
gtest_discover_tests(terminal_keys_tests DISCOVERY_TIMEOUT 30)

# Text bound for the terminal: controls neutralised, lines broken at the console's width.
add_executable(console_text_tests ${CMAKE_CURRENT_LIST_DIR}/console_text_test.cpp)
target_link_libraries(console_text_tests PRIVATE platform_posix GTest::gtest_main)
gtest_discover_tests(console_text_tests DISCOVERY_TIMEOUT 30)

# The key state kept from X key events, on a made-up clock.
add_executable(latched_keys_tests ${CMAKE_CURRENT_LIST_DIR}/latched_keys_test.cpp)
target_link_libraries(latched_keys_tests PRIVATE platform_posix GTest::gtest_main)
gtest_discover_tests(latched_keys_tests DISCOVERY_TIMEOUT 30)

# Which key source answers where, and one press seen through two sources, on a made-up clock.
add_executable(key_sources_tests ${CMAKE_CURRENT_LIST_DIR}/key_sources_test.cpp)
target_link_libraries(key_sources_tests PRIVATE platform_posix GTest::gtest_main)
gtest_discover_tests(key_sources_tests DISCOVERY_TIMEOUT 30)

# Giving back on an uncaught exception and on abort(), each in a child process.
add_executable(exit_guard_tests ${CMAKE_CURRENT_LIST_DIR}/exit_guard_test.cpp)
target_link_libraries(exit_guard_tests PRIVATE platform_posix GTest::gtest_main Threads::Threads)
gtest_discover_tests(exit_guard_tests DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT ${posix_test_log_home})
