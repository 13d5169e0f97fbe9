# lyricdeck-list: its core from names alone, and the program over generated folders.
add_executable(lyricdeck_list_tests
  ${CMAKE_CURRENT_LIST_DIR}/core/natural_order_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/pairing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/list_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp)
target_link_libraries(lyricdeck_list_tests PRIVATE lyricdeck_list_core GTest::gtest_main)
target_include_directories(lyricdeck_list_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(lyricdeck_list_tests PRIVATE LYRICDECK_LIST_PATH="$<TARGET_FILE:lyricdeck-list>")
add_dependencies(lyricdeck_list_tests lyricdeck-list)
gtest_discover_tests(lyricdeck_list_tests DISCOVERY_TIMEOUT 30)

# The fetch: its pure pieces, and its answers from a stand-in LRCLIB that the test starts.
add_executable(lyricdeck_list_fetch_tests
  ${CMAKE_CURRENT_LIST_DIR}/fetch/fetch_pieces_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch/fetch_answers_test.cpp)
target_link_libraries(lyricdeck_list_fetch_tests PRIVATE lyricdeck_list_fetch GTest::gtest_main)
target_compile_definitions(lyricdeck_list_fetch_tests PRIVATE
  LRCLIB_STANDIN="${PROJECT_SOURCE_DIR}/tests/support/lrclib_standin.py")
gtest_discover_tests(lyricdeck_list_fetch_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 60)
