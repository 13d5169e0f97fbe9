# The Windows layer's portable pieces run with the core's tests (and so under the sanitizers).
target_sources(lyricdeck_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/piece_buf_test.cpp
  ${PROJECT_SOURCE_DIR}/platform/windows/piece_buf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_path_test.cpp ${PROJECT_SOURCE_DIR}/platform/windows/media_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classic_console_test.cpp ${PROJECT_SOURCE_DIR}/platform/windows/classic_console.cpp)
target_include_directories(lyricdeck_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/windows)
