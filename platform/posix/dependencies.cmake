# Libraries of the real Linux layer. Their targets are global so that the fuzz build's
# instrumented copy of this layer (tests/fuzz) can link them too.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)
# Key state comes from the X Input extension's raw key events.
if(NOT X11_Xi_FOUND)
  message(FATAL_ERROR "libXi and its headers are missing (Debian: libxi-dev; scripts/setup installs it)")
endif()
set_target_properties(X11::X11 X11::Xi PROPERTIES IMPORTED_GLOBAL TRUE)
pkg_check_modules(GST REQUIRED IMPORTED_TARGET GLOBAL gstreamer-1.0)
target_link_libraries(platform_posix PUBLIC PkgConfig::GST X11::X11 X11::Xi Threads::Threads)
# The media layer asks an MP3 parser for its estimate of a file's length.
pkg_check_modules(GST_BASE REQUIRED IMPORTED_TARGET GLOBAL gstreamer-base-1.0)
target_link_libraries(platform_posix PUBLIC PkgConfig::GST_BASE)
# The desktop portal's global shortcuts, through GDBus (GLib comes with GStreamer already).
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET GLOBAL gio-2.0)
target_link_libraries(platform_posix PUBLIC PkgConfig::GIO)
# Lyrics files that are not UTF-8 have their encoding told by uchardet (the fake layer's
# tests use it too, through platform_text).
pkg_check_modules(UCHARDET REQUIRED IMPORTED_TARGET GLOBAL uchardet)
target_link_libraries(platform_text PUBLIC PkgConfig::UCHARDET)
