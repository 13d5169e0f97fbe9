# nlohmann-json and CLI11 for the Windows cross-build. Both are header-only and installed for the
# build machine under /usr/include; that folder as a whole would put the host's C library headers
# before mingw-w64's, so only the two libraries' own folders are copied into the build tree, behind
# targets named as their CMake packages name theirs (a later find_package of either then keeps
# these).
function(lyricdeck_host_header_library target folder header)
  if(TARGET ${target})
    return()
  endif()
  find_path(LYRICDECK_HOST_${folder}_DIR ${folder}/${header} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT LYRICDECK_HOST_${folder}_DIR)
    message(FATAL_ERROR "${folder}/${header} is not installed on the build machine (scripts/setup installs it)")
  endif()
  set(copy ${PROJECT_BINARY_DIR}/host-headers)
  file(COPY ${LYRICDECK_HOST_${folder}_DIR}/${folder} DESTINATION ${copy})
  # An imported target's folders are system folders: the libraries' own warnings stay out.
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${copy})
endfunction()

lyricdeck_host_header_library(nlohmann_json::nlohmann_json nlohmann json.hpp)
lyricdeck_host_header_library(CLI11::CLI11 CLI CLI.hpp)
