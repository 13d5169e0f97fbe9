# Run by the install, and so by cpack, before anything is installed: install(DIRECTORY) passes
# over a folder that is not there without a word, and a package without its demo only shows the
# missing-list message when its player is started.
# In: demo_dir, the folder to take the demo from; demo_hint, how to point the build at one.
set(missing)
if(NOT EXISTS "${demo_dir}/list3.txt")
  set(missing list3.txt)
else()
  # Every lyrics and media file that the playlist names, the generated audio included.
  file(STRINGS "${demo_dir}/list3.txt" demo_paths)
  foreach(path IN LISTS demo_paths)
    string(REGEX REPLACE "\r$" "" path "${path}")
    if(NOT EXISTS "${demo_dir}/${path}")
      list(APPEND missing "${path}")
    endif()
  endforeach()
endif()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "The demo is not complete in ${demo_dir} (missing: ${missing}). ${demo_hint}")
endif()
