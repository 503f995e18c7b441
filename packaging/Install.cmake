# Installation where Debian expects a game (the program in games/, its content in
# share/games/quendral/, a desktop entry, icons and a manual page) and its .deb through cpack.

# The icon is drawn by our own code at each size the desktop asks for.
add_executable(quendral_icon packaging/IconArt.cpp)
target_include_directories(quendral_icon SYSTEM PRIVATE /usr/include/stb)
set(QUENDRAL_ICON_SIZES 32 48 64 128 256)
set(QUENDRAL_ICON_FILES)
foreach(size IN LISTS QUENDRAL_ICON_SIZES)
  set(icon "${CMAKE_BINARY_DIR}/icons/${size}x${size}/quendral.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
    COMMAND quendral_icon ${size} "${icon}"
    DEPENDS quendral_icon VERBATIM)
  list(APPEND QUENDRAL_ICON_FILES "${icon}")
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

set(VERSION "${PROJECT_VERSION}")
set(CONTENTDIR "/usr/${QUENDRAL_INSTALL_CONTENTDIR}")
configure_file(packaging/quendral.6 "${CMAKE_BINARY_DIR}/man/quendral.6" @ONLY)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/man/quendral.6.gz"
  COMMAND gzip -9nf -k "${CMAKE_BINARY_DIR}/man/quendral.6"
  DEPENDS "${CMAKE_BINARY_DIR}/man/quendral.6" VERBATIM)
add_custom_target(quendral_install_files ALL DEPENDS ${QUENDRAL_ICON_FILES} "${CMAKE_BINARY_DIR}/man/quendral.6.gz")

install(TARGETS quendral RUNTIME DESTINATION "${QUENDRAL_INSTALL_BINDIR}")
install(DIRECTORY content/ DESTINATION "${QUENDRAL_INSTALL_CONTENTDIR}")
install(FILES packaging/quendral.desktop DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/man/quendral.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendral)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Quendral developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "climbing game on a turning tower, with dragons")
# The summary is the control file's first line; cpack indents this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The climber jumps by itself from platform to platform up a tall tower that
the player turns under it. Four worlds of story levels end in dragon fights;
the endless climb goes on for as long as the climber survives. Coins pay for
lives, abilities and clothes in the shop, and gold in its bank earns interest.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(QUENDRAL_PACKAGE_MAINTAINER "Quendral developers <maintainers@quendral.invalid>" CACHE STRING
    "The .deb's maintainer field")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUENDRAL_PACKAGE_MAINTAINER}")
# The libraries the program links come from dpkg-shlibdeps; these are loaded at run time or read.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libegl-mesa0, libgl1-mesa-dri, libcurl4")
set(CPACK_STRIP_FILES ON)
include(CPack)
