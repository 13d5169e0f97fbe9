# Long runs of the real player, in short forms (about a minute each, but for 2,000 songs of
# 150 ms, about six); scripts/soak runs the full forms. Many songs in a row: threads,
# descriptors and memory stay flat. Hotkeys pressed in a seeded random storm under X: it keeps
# playing, counts flat, the screen sane.
add_test(NAME soak_many_songs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/soak.sh $<TARGET_FILE:lyricdeck> 20 50 5)
set_tests_properties(soak_many_songs PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77 LABELS "soak;tmux")
add_test(NAME soak_two_thousand_songs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/soak.sh $<TARGET_FILE:lyricdeck> 20 2000 500 150)
set_tests_properties(soak_two_thousand_songs PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 LABELS "soak;tmux")
add_test(NAME soak_hotkey_storm
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/hammer.sh $<TARGET_FILE:lyricdeck> 40 1)
set_tests_properties(soak_hotkey_storm PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77 LABELS "soak;x11")
