# End-to-end tests: the real programs driven from outside.

# ---- X11: the console window and the keys (Xvfb, openbox, xterm) --------------------------
foreach(x11_check opacity topmost frame next_song quick_taps)
  add_test(NAME e2e_x11_${x11_check}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11_player.sh ${x11_check} $<TARGET_FILE:lyricdeck>)
  set_tests_properties(e2e_x11_${x11_check} PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77 LABELS "e2e;x11")
endforeach()

# The window as it was before the player, after each terminating signal.
add_test(NAME e2e_x11_give_back COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11_give_back.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_x11_give_back PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;x11")

# The layer's window calls and key state on their own, against a window the test makes.
add_executable(x11_window_tests ${CMAKE_CURRENT_LIST_DIR}/x11_window_test.cpp)
target_link_libraries(x11_window_tests PRIVATE platform_posix GTest::gtest_main)
add_test(NAME e2e_x11_window_calls
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11_window_test.sh $<TARGET_FILE:x11_window_tests>)
set_tests_properties(e2e_x11_window_calls PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77 LABELS "e2e;x11")
# Return and the hotkeys typed into the player's own terminal on an X display.
add_test(NAME e2e_x11_terminal_enter COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11_terminal_enter.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_x11_terminal_enter PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;x11")
# ---- end of X11 -----------------------------------------------------------------------------

# ---- tmux: the programs in a terminal without X, keys from the terminal ----------------------
foreach(tmux_check lyrics_screen missing_media no_songs terminal_keys terminal_mode wide_terminal control_text
                   zero_length log)
  add_test(NAME e2e_tmux_${tmux_check}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_${tmux_check}.sh $<TARGET_FILE:lyricdeck>)
  set_tests_properties(e2e_tmux_${tmux_check} PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;tmux")
endforeach()
# Each way out gives the terminal back, and so does each stop; fg and bg from a shell's job control.
add_test(NAME e2e_tmux_ways_out COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_ways_out.sh $<TARGET_FILE:lyricdeck>
         broken_pipe out_of_memory long_line second_ctrl_c held_output abort)
add_test(NAME e2e_tmux_job_control COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_ways_out.sh $<TARGET_FILE:lyricdeck>
         ctrl_z_fg bg_term amp_fg)
set_tests_properties(e2e_tmux_ways_out e2e_tmux_job_control PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS "e2e;tmux")
# A song of tiny lyric lines under address-space limits above the steady state, in tmux and
# without a terminal, with and without a session bus: it plays on, and Ctrl+C ends it.
add_test(NAME e2e_tmux_out_of_memory COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_out_of_memory.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_tmux_out_of_memory PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS "e2e;tmux;mpris")
add_test(NAME e2e_tmux_textprobe
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_textprobe.sh $<TARGET_FILE:textprobe>)
set_tests_properties(e2e_tmux_textprobe PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77 LABELS "e2e;tmux")
add_test(NAME e2e_tmux_list_written_by_lyricdeck_list_plays
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_list_plays.sh $<TARGET_FILE:lyricdeck> $<TARGET_FILE:lyricdeck-list>)
set_tests_properties(e2e_tmux_list_written_by_lyricdeck_list_plays PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77 LABELS "e2e;tmux")
# A pane with an X display but no window of its own: the keys typed into it count.
add_test(NAME e2e_tmux_keys_beside_x COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_keys_beside_x.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_tmux_keys_beside_x PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;tmux;x11")
# ---- end of tmux ------------------------------------------------------------------------------

# ---- the desktop portal's global shortcuts (xdg-desktop-portal on a private session bus) ------
add_executable(fake_shortcuts_portal ${CMAKE_CURRENT_LIST_DIR}/fake_shortcuts_portal.cpp)
target_link_libraries(fake_shortcuts_portal PRIVATE PkgConfig::GIO)
add_test(NAME e2e_portal_shortcuts
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/portal_shortcuts.sh $<TARGET_FILE:lyricdeck> $<TARGET_FILE:fake_shortcuts_portal>)
set_tests_properties(e2e_portal_shortcuts PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;portal")
# The real KDE backend: headless kwin_wayland with kglobalaccel, xdg-desktop-portal-kde, konsole.
add_test(NAME e2e_kde_portal_shortcuts COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kde_portal_shortcuts.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_kde_portal_shortcuts PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS "e2e;portal;wayland")
# The player as an MPRIS player on a private session bus, steered by playerctl, in tmux.
add_test(NAME e2e_mpris_playerctl COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/mpris_playerctl.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_mpris_playerctl PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;tmux;mpris")

# ---- a headless Wayland session: sway with XWayland, foot, keys from wtype ---------------------
add_test(NAME e2e_sway_foot COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sway_foot.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_sway_foot PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;wayland")

# Start-up with a locale that is not installed.
add_test(NAME e2e_unknown_locale COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/unknown_locale.sh $<TARGET_FILE:lyricdeck>)
set_tests_properties(e2e_unknown_locale PROPERTIES TIMEOUT 30 LABELS "e2e")

# Songs with their lyrics only in their tags, listed by lyricdeck-list and shown by the player.
add_test(NAME e2e_tmux_lyrics_in_tags_listed_and_shown
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_tagged_songs.sh $<TARGET_FILE:lyricdeck> $<TARGET_FILE:lyricdeck-list> $<TARGET_FILE:tag_song>)
set_tests_properties(e2e_tmux_lyrics_in_tags_listed_and_shown PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "e2e;tmux")

# lyricdeck-list fetching lyrics from a stand-in LRCLIB, and the player showing them; Ctrl+C
# during a slow answer.
add_test(NAME e2e_tmux_fetch_lyrics
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_fetch_lyrics.sh $<TARGET_FILE:lyricdeck> $<TARGET_FILE:lyricdeck-list>)
set_tests_properties(e2e_tmux_fetch_lyrics PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS "e2e;tmux")
add_test(NAME e2e_tmux_fetch_interrupted
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_fetch_interrupted.sh $<TARGET_FILE:lyricdeck-list>)
set_tests_properties(e2e_tmux_fetch_interrupted PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77 LABELS "e2e;tmux")
