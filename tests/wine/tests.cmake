# The Windows programs of a cross-build, run under Wine, and the packages of both builds.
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
  add_test(NAME wine_lyricdeck_device_paths_as_lyrics_do_not_block
    COMMAND bash ${wine_scripts}/device_paths.sh ${LYRICDECK_WINDOWS_BUILD_DIR} ${wine_run})
  # One at a time: the lyricdeck check follows the song in real time on a 2-core machine.
  set_tests_properties(
    wine_textprobe_passes_lyrics_through_and_ends_on_console
    wine_lyricdeck_skips_missing_file_and_plays_next_with_lyrics
    wine_lyricdeck_device_paths_as_lyrics_do_not_block
    PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix TIMEOUT 120 LABELS wine)
  set_tests_properties(wine_prefix_setup wine_prefix_cleanup PROPERTIES RESOURCE_LOCK wine_prefix LABELS wine)

  add_test(NAME packages_zip_and_deb_hold_programs_demo_and_dependencies
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/check_packages.sh
      ${PROJECT_BINARY_DIR} ${LYRICDECK_WINDOWS_BUILD_DIR} ${PROJECT_SOURCE_DIR}
      ${CMAKE_CURRENT_BINARY_DIR}/packages)
  set_tests_properties(packages_zip_and_deb_hold_programs_demo_and_dependencies
    PROPERTIES TIMEOUT 300 LABELS packaging)
endif()
