# textprobe run for real, in a pseudo-terminal that stands in for its console.
add_executable(textprobe_tests ${CMAKE_CURRENT_LIST_DIR}/textprobe_test.cpp)
target_link_libraries(textprobe_tests PRIVATE GTest::gmock GTest::gtest_main util)
target_compile_definitions(textprobe_tests PRIVATE TEXTPROBE_PATH="$<TARGET_FILE:textprobe>")
add_dependencies(textprobe_tests textprobe)
gtest_discover_tests(textprobe_tests DISCOVERY_TIMEOUT 30)
