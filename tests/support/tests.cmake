# The shell library that the script tests share: waits, failures, skips and the clean-up at exit.
add_test(NAME shell_library_waits_fails_and_cleans_up COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lib_test.sh)
set_tests_properties(shell_library_waits_fails_and_cleans_up PROPERTIES TIMEOUT 60 LABELS "shell")

# Writes songs with lyrics in their tags for the end-to-end checks.
add_executable(tag_song ${CMAKE_CURRENT_LIST_DIR}/tag_song.cpp)
target_include_directories(tag_song PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# Prints song facts, the Linux side of the Wine check that compares them.
add_executable(print_song_facts ${CMAKE_CURRENT_LIST_DIR}/print_song_facts.cpp)
target_include_directories(print_song_facts PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(print_song_facts PRIVATE lyricdeck_core platform_common platform_text)
