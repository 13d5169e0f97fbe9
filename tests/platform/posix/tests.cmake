# The real Linux layer without the core, in one executable: real terminals, files, GStreamer and
# time. ctest runs each test in a process of its own, which the tests of signals, the exit guard,
# the layer's start-up and GStreamer's global state rely on.
add_executable(posix_layer_tests
  ${CMAKE_CURRENT_LIST_DIR}/media_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_gst_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_timing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_output_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/latched_keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_sources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_guard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layer_start_test.cpp)
target_link_libraries(posix_layer_tests PRIVATE platform_posix GTest::gtest_main Threads::Threads)
# The layer logs its start, each open and each end: into the build tree, not the user's log.
gtest_discover_tests(posix_layer_tests DISCOVERY_TIMEOUT 30
  PROPERTIES TIMEOUT 120 LABELS posix ENVIRONMENT XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/state)

# Song facts of files that ffmpeg makes at test time, against ffprobe's lengths and TagLib's tags.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
add_executable(song_facts_oracle_test ${CMAKE_CURRENT_LIST_DIR}/song_facts_oracle_test.cpp)
target_link_libraries(song_facts_oracle_test PRIVATE lyricdeck_core platform_posix PkgConfig::TAGLIB GTest::gtest_main)
# One process for the whole table, which makes its files once.
add_test(NAME song_facts_agree_with_ffprobe_and_taglib COMMAND song_facts_oracle_test)
set_tests_properties(song_facts_agree_with_ffprobe_and_taglib PROPERTIES TIMEOUT 120 LABELS posix)
