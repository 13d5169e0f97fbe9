# The Windows programs of a cross-build, run under Wine.
# Registered only when the cross-build folder is given (scripts/test passes it).
if(LYRICDECK_WINDOWS_BUILD_DIR)
  set(wine_scripts ${CMAKE_CURRENT_LIST_DIR})
  set(wine_run ${CMAKE_CURRENT_BINARY_DIR}/wine-run)

  # One throw-away prefix and home per test run: wineboot is slow, so the checks share them.
  add_test(NAME wine_prefix_setup COMMAND bash ${wine_scripts}/prefix.sh setup ${wine_run})
  add_test(NAME wine_prefix_cleanup COMMAND bash ${wine_scripts}/prefix.sh cleanup ${wine_run})
  set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 240)
  set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 90)

  add_test(NAME wine_textprobe_passes_lyrics_through_and_ends_on_console
    COMMAND bash ${wine_scripts}/textprobe.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_skips_missing_file_and_plays_next_with_lyrics
    COMMAND bash ${wine_scripts}/lyricdeck.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  foreach(program textprobe lyricdeck)
    add_test(NAME wine_${program}_shows_non_ascii_lyrics_in_utf8_terminal
      COMMAND bash ${wine_scripts}/utf8_terminal.sh ${program} ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run}
        ${PROJECT_SOURCE_DIR}/demo)
  endforeach()
  add_test(NAME wine_lyricdeck_console_window_takes_window_calls_and_hotkeys
    COMMAND bash ${wine_scripts}/console_window.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_media_keys_switch_and_pause
    COMMAND bash ${wine_scripts}/media_keys.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_device_paths_as_lyrics_do_not_block
    COMMAND bash ${wine_scripts}/device_paths.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  foreach(console tmux wineconsole)
    add_test(NAME wine_lyricdeck_${console}_console_of_fixed_size_shows_the_45x4_picture
      COMMAND bash ${wine_scripts}/fixed_size_console.sh ${console} ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  endforeach()
  add_test(NAME wine_lyricdeck_asks_for_classic_console_host_once_and_carries_on_when_refused
    COMMAND bash ${wine_scripts}/classic_console_request.sh ${wine_run})
  add_test(NAME wine_folder_listing_matches_names_as_windows_opens_them
    COMMAND bash ${wine_scripts}/folder_listing.sh ${wine_run})
  add_test(NAME wine_winhttp_client_answers_statuses_limits_and_failures
    COMMAND bash ${wine_scripts}/http_get.sh ${wine_run})
  add_test(NAME wine_lyricdeck_list_fetches_lyrics_over_winhttp_from_a_standin_lrclib
    COMMAND bash ${wine_scripts}/fetch_lyrics.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_refuses_media_path_com1_at_once
    COMMAND bash ${wine_scripts}/device_media.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_lyric_control_sequences_leave_terminal_alone
    COMMAND bash ${wine_scripts}/control_text.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_list_writes_a_list_that_plays
    COMMAND bash ${wine_scripts}/list_plays.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_list_takes_long_paths_folded_case_and_both_forms_and_a_utf16_list_plays
    COMMAND bash ${wine_scripts}/list_windows_names.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_list_and_player_read_lyrics_in_tags
    COMMAND bash ${wine_scripts}/tagged_songs.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run} $<TARGET_FILE:tag_song>)
  add_test(NAME wine_song_facts_read_as_on_linux
    COMMAND bash ${wine_scripts}/song_facts.sh ${wine_run} $<TARGET_FILE:print_song_facts>)
  add_test(NAME wine_lyricdeck_shows_gbk_lyrics_with_chinese_code_page
    COMMAND bash ${wine_scripts}/gbk_lyrics.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  add_test(NAME wine_lyricdeck_plays_chinese_file_names_from_utf8_and_gbk_lists
    COMMAND bash ${wine_scripts}/list_encodings.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  # One at a time: the lyricdeck checks follow the song in real time on a 2-core machine.
  set_tests_properties(
    wine_textprobe_passes_lyrics_through_and_ends_on_console
    wine_lyricdeck_skips_missing_file_and_plays_next_with_lyrics
    wine_textprobe_shows_non_ascii_lyrics_in_utf8_terminal
    wine_lyricdeck_shows_non_ascii_lyrics_in_utf8_terminal
    wine_lyricdeck_console_window_takes_window_calls_and_hotkeys
    wine_lyricdeck_media_keys_switch_and_pause
    wine_lyricdeck_device_paths_as_lyrics_do_not_block
    wine_lyricdeck_tmux_console_of_fixed_size_shows_the_45x4_picture
    wine_lyricdeck_wineconsole_console_of_fixed_size_shows_the_45x4_picture
    wine_lyricdeck_lyric_control_sequences_leave_terminal_alone
    wine_lyricdeck_refuses_media_path_com1_at_once
    wine_lyricdeck_asks_for_classic_console_host_once_and_carries_on_when_refused
    wine_folder_listing_matches_names_as_windows_opens_them
    wine_winhttp_client_answers_statuses_limits_and_failures
    wine_lyricdeck_list_fetches_lyrics_over_winhttp_from_a_standin_lrclib
    wine_lyricdeck_list_writes_a_list_that_plays
    wine_lyricdeck_list_takes_long_paths_folded_case_and_both_forms_and_a_utf16_list_plays
    wine_lyricdeck_list_and_player_read_lyrics_in_tags
    wine_song_facts_read_as_on_linux
    wine_lyricdeck_shows_gbk_lyrics_with_chinese_code_page
    wine_lyricdeck_plays_chinese_file_names_from_utf8_and_gbk_lists
    PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix TIMEOUT 120 LABELS wine
      SKIP_RETURN_CODE 77)
  set_tests_properties(wine_prefix_setup wine_prefix_cleanup PROPERTIES RESOURCE_LOCK wine_prefix LABELS wine
    SKIP_RETURN_CODE 77)
else()
  message(STATUS "Wine checks left out: LYRICDECK_WINDOWS_BUILD_DIR names no cross-build (scripts/test passes it)")
endif()
