# Installation and packages.
# Windows: one folder holding the programs, README.txt and the demo side by side, so that a
# double-click on lyricdeck.exe finds list3.txt in its own folder; packed as a ZIP.
# Linux: bin/ and share/lyricdeck/demo, manual pages, the Debian documentation, the desktop entry
# and its icon; packed as a .deb.
include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

# The demo folder is made by the native build (target demo_audio), so the WAV files are picked
# up when the install runs, not when CMake configures. A cross-build cannot run the generator:
# it takes the folder of the native build, named by LYRICDECK_DEMO_DIR.
# The folder is also the demo's build folder: its CMake files stay out.
set(demo_files FILES_MATCHING PATTERN "list3.txt" PATTERN "*.lrc" PATTERN "*.wav" PATTERN "CMakeFiles" EXCLUDE)
if(CMAKE_CROSSCOMPILING)
  set(LYRICDECK_DEMO_DIR ${PROJECT_SOURCE_DIR}/build/demo CACHE PATH "The native build's demo folder, audio included")
  set(demo_dir ${LYRICDECK_DEMO_DIR})
  set(demo_hint "Build the native build first (its target demo_audio makes the audio), and name its demo folder when configuring this build: cmake -B ${PROJECT_BINARY_DIR} -DLYRICDECK_DEMO_DIR=<native build>/demo")
  if(NOT EXISTS ${demo_dir}/list3.txt)
    message(STATUS "No demo in ${demo_dir} yet: the package needs it (LYRICDECK_DEMO_DIR names the native build's demo folder)")
  endif()
else()
  set(demo_dir ${PROJECT_BINARY_DIR}/demo)
  set(demo_hint "Build the target demo_audio first.")
endif()
# First of all the install steps, so that nothing is installed without the demo.
install(CODE "set(demo_dir [[${demo_dir}]])\nset(demo_hint [[${demo_hint}]])")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_demo.cmake)

if(WIN32)
  install(TARGETS lyricdeck textprobe lyricdeck-list RUNTIME DESTINATION .)
  install(DIRECTORY ${demo_dir}/ DESTINATION . ${demo_files})
  # Notepad of older Windows shows LF-only text as one long line.
  configure_file(${packaging_dir}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
else()
  install(TARGETS lyricdeck textprobe lyricdeck-list RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${demo_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lyricdeck/demo ${demo_files})

  # Manual pages and the changelog go in gzipped, without a time stamp in the gzip header, so
  # that two builds of the same sources give the same package.
  find_program(LYRICDECK_GZIP gzip REQUIRED)
  set(gzipped)
  foreach(doc man/lyricdeck.1 man/textprobe.1 man/lyricdeck-list.1 changelog)
    set(copy ${PROJECT_BINARY_DIR}/packaging/${doc})
    add_custom_command(
      OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${packaging_dir}/${doc} ${copy}
      COMMAND ${LYRICDECK_GZIP} -9nf ${copy}
      DEPENDS ${packaging_dir}/${doc}
      VERBATIM)
    list(APPEND gzipped ${copy}.gz)
  endforeach()
  add_custom_target(packaging_docs ALL DEPENDS ${gzipped})

  install(FILES ${PROJECT_BINARY_DIR}/packaging/man/lyricdeck.1.gz ${PROJECT_BINARY_DIR}/packaging/man/textprobe.1.gz
    ${PROJECT_BINARY_DIR}/packaging/man/lyricdeck-list.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${packaging_dir}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The desktop's name and icon for the running player (its MPRIS DesktopEntry is "lyricdeck").
  install(FILES ${packaging_dir}/lyricdeck.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_dir}/lyricdeck.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME lyricdeck)
set(CPACK_PACKAGE_VENDOR "lyricdeck developers")
set(CPACK_PACKAGE_CONTACT "lyricdeck developers <lyricdeck@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console music player that shows time-synchronised lyrics")
# Lines of at most 80 columns in the .deb's control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "lyricdeck plays the songs of a playlist one after another and shows their"
  "LRC lyrics, line by line as the song reaches them, in a small three-line"
  "console window. Hotkeys skip songs and keep the window on top or without"
  "a frame. A demo playlist with lyrics in many scripts comes with it."
  ""
  "textprobe checks that the console shows UTF-8 lyrics correctly, and"
  "lyricdeck-list makes the playlist from the songs under a folder.")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_STRIP_FILES ON)
  # What the posix layer loads at run time: GStreamer's playbin (base) and the WAV, MP3, FLAC
  # and MP4 container plugins (good), Xlib with its input extension for the window and the keys,
  # uchardet for lyrics files in legacy encodings, and libcurl for lyricdeck-list's fetch.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libglib2.0-0, libgstreamer1.0-0, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libx11-6, libxi6, libuchardet0, libcurl4")
  # Sound output (without either the player keeps time on a null sink), and what plays every
  # extension that lyricdeck-list lists: the AAC and WMA decoders (libav; only it decodes WMA)
  # and the ASF demuxer for .wma (ugly); the system's certificates, which the fetch verifies
  # LRCLIB's against.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gstreamer1.0-alsa | gstreamer1.0-pulseaudio, gstreamer1.0-libav, gstreamer1.0-plugins-ugly, ca-certificates")
endif()

include(CPack)
