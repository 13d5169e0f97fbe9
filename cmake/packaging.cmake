# Installation and packages: both programs into bin, the demo into share/lyricdeck/demo.
# Windows (the cross-build): a ZIP; Linux: a .deb.
include(GNUInstallDirs)

install(TARGETS lyricdeck textprobe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The demo audio is generated into demo/ by the native build (target demo_audio), so the WAV
# files are picked up when the install runs, not when CMake configures.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lyricdeck/demo
  FILES_MATCHING PATTERN "list3.txt" PATTERN "*.lrc" PATTERN "*.wav")

set(CPACK_PACKAGE_NAME lyricdeck)
set(CPACK_PACKAGE_VENDOR "lyricdeck")
set(CPACK_PACKAGE_CONTACT "lyricdeck developers <lyricdeck@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console music player that shows time-synchronised lyrics")
set(CPACK_PACKAGE_DESCRIPTION "lyricdeck plays a playlist of songs and shows their LRC lyrics \
in a small three-line console window; textprobe checks that the console shows UTF-8 lyrics.")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  # What the posix layer loads at run time: GStreamer's playbin (base) and its WAV and MP3
  # decoders (good), and Xlib with its input extension for the window and the keys.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libglib2.0-0, libgstreamer1.0-0, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libx11-6, libxi6")
  # Sound output; without either the player still keeps time on a null sink.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-alsa | gstreamer1.0-pulseaudio")
endif()

include(CPack)
