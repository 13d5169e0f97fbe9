# The packages, and a configure that needs no test libraries.
add_test(NAME packages_configure_without_test_libraries
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/configure_without_test_libraries.sh
    ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/no-test-libraries)
set_tests_properties(packages_configure_without_test_libraries PROPERTIES TIMEOUT 900 LABELS packaging)

# The ZIP needs the cross-build; scripts/test passes its folder.
if(LYRICDECK_WINDOWS_BUILD_DIR)
  set(packages_out ${CMAKE_CURRENT_BINARY_DIR}/packages)
  add_test(NAME packages_zip_and_deb_hold_programs_docs_and_dependencies
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_packages.sh
      ${PROJECT_BINARY_DIR} ${LYRICDECK_WINDOWS_BUILD_DIR} ${packages_out})
  set_tests_properties(packages_zip_and_deb_hold_programs_docs_and_dependencies
    PROPERTIES TIMEOUT 600 LABELS packaging FIXTURES_SETUP packages)

  add_test(NAME packages_zip_without_demo_fails_naming_demo_dir
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/zip_without_demo.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/no-demo)
  set_tests_properties(packages_zip_without_demo_fails_naming_demo_dir PROPERTIES TIMEOUT 300 LABELS packaging)

  # Uses the Wine prefix and home that the Wine checks set up.
  add_test(NAME packages_zip_plays_demo_from_its_folder_under_wine
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/zip_under_wine.sh ${packages_out} ${wine_run})
  set_tests_properties(packages_zip_plays_demo_from_its_folder_under_wine
    PROPERTIES TIMEOUT 180 LABELS "packaging;wine" FIXTURES_REQUIRED "packages;wine_prefix" RESOURCE_LOCK wine_prefix)
else()
  message(STATUS "Package checks left out: LYRICDECK_WINDOWS_BUILD_DIR names no cross-build (scripts/test passes it)")
endif()
