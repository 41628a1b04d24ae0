# sprite12 installed as a Debian program: the binary and its window module, the
# manual page, the menu entry with its launcher and icons, the samples as
# documentation (cmake --install build --prefix P); and the Debian package of
# them all (cpack -G DEB in the build folder, or tools/package.sh).
include(GNUInstallDirs)

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(SPRITE12_PACKAGE_MAINTAINER "L'équipe sprite12 <equipe@sprite12.example>" CACHE STRING
    "The Maintainer of the Debian package and of its changelog: Name <address>")
set(samples ${CMAKE_SOURCE_DIR}/SPRITES)
set(samples_destination ${CMAKE_INSTALL_DOCDIR}/exemples)
# Installed folders read rwxr-xr-x whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual page, with the version of the program; compressed as Debian ships
# them, without a time stamp, so that two builds give the same bytes. The
# launcher's page is the same one.
configure_file(${packaging}/sprite12.1 ${CMAKE_BINARY_DIR}/sprite12.1 @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sprite12.1.gz
  COMMAND gzip -9nc sprite12.1 > sprite12.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/sprite12.1
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
file(CREATE_LINK sprite12.1.gz ${CMAKE_BINARY_DIR}/sprite12-fenetre.1.gz SYMBOLIC)

# The launcher finds the samples from where it is installed, so that it works
# under any prefix and in an unpacked package.
file(RELATIVE_PATH SPRITE12_SAMPLES_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${samples_destination}/SPRITES)
configure_file(${packaging}/sprite12-fenetre.in ${CMAKE_BINARY_DIR}/sprite12-fenetre @ONLY)

# The icon is BALLE as the program itself draws it, transparent where its mask
# says so, each pixel 2x2 and 11x11, centred on a square of 48 and 256.
find_program(SPRITE12_IMAGEMAGICK convert)
if(NOT SPRITE12_IMAGEMAGICK)
  message(FATAL_ERROR "convert of ImageMagick is missing (it pads the icons): install the imagemagick package")
endif()
set(icons ${CMAKE_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${icons}/BALLE.spt ${icons}/BALLE.msk
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icons}
  COMMAND sprite12 convert --mask --palette ${samples}/PAL.BMP --out ${icons} ${samples}/BALLE.BMP
  DEPENDS sprite12 ${samples}/BALLE.BMP ${samples}/PAL.BMP
  VERBATIM)
set(icon_files)
set(icon_sizes 48 256)
set(icon_scales 2 11)  # BALLE's 23 pixels become 46 and 253
foreach(size scale IN ZIP_LISTS icon_sizes icon_scales)
  set(icon ${icons}/${size}x${size}/sprite12.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND sprite12 render BALLE.spt --palette ${samples}/PAL.BMP --scale ${scale} -o sprite-${size}.png
    COMMAND sprite12 render BALLE.msk --palette ${samples}/PAL.BMP --scale ${scale} -o mask-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${size}x${size}
    # The mask is white where the sprite is transparent: negated, it is the alpha.
    COMMAND ${SPRITE12_IMAGEMAGICK} sprite-${size}.png ( mask-${size}.png -negate ) -alpha off
            -compose CopyOpacity -composite -compose Over -background none -gravity center
            -extent ${size}x${size} -define png:exclude-chunks=date,time PNG32:${icon}
    DEPENDS sprite12 ${icons}/BALLE.spt ${icons}/BALLE.msk ${samples}/PAL.BMP
    WORKING_DIRECTORY ${icons}
    VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The package is Debian's own (native): its changelog in Debian's format, with
# the version and the maintainer of the package.
configure_file(${packaging}/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc changelog > changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)

add_custom_target(sprite12_installed_files ALL DEPENDS ${CMAKE_BINARY_DIR}/sprite12.1.gz ${CMAKE_BINARY_DIR}/changelog.gz
                  ${icon_files})

install(TARGETS sprite12 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/sprite12-fenetre DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where src/control/window_loader.cpp looks: the module folder of the prefix
# whose bin/ holds the executable (CMakeLists.txt).
install(TARGETS sprite12_window LIBRARY DESTINATION ${SPRITE12_MODULE_DIR})
install(FILES ${CMAKE_BINARY_DIR}/sprite12.1.gz ${CMAKE_BINARY_DIR}/sprite12-fenetre.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/sprite12.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The committed samples only (cmake/folders.cmake).
list(TRANSFORM sprite12_samples PREPEND ${samples}/ OUTPUT_VARIABLE sample_files)
install(FILES ${sample_files} DESTINATION ${samples_destination}/SPRITES)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sprite12)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "16-colour bitmaps into QuickBASIC SCREEN 12 sprites and masks")
# The README's words, in lines of less than 80 characters as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION [[
sprite12 is for people who still write QuickBASIC games for SCREEN 12
(640x480, 16 colours). It shows 16-colour bitmaps in the bitmap's own
palette, lets you straighten a picture that comes out sheared, turns it into
a sprite file (the image array of QuickBASIC's GET) and a mask file for
transparent PUT, and shows sprite and mask files again. Its interface is
French, driven by the keyboard alone, in a real window, with a headless mode
for tests and scripts.

The same binary has commands for scripts that rebuild a game's sprites:
convert turns BMP, PNG, GIF and Aseprite pictures into sprites and masks,
render draws a sprite or mask into a PNG, alone, over a background or as an
animated GIF, info describes a file and writes the QuickBASIC code that loads
it, palette chooses one palette of 16 registers for all of a game's pictures,
and help gives each command's help; preview plays a sprite's or a picture's
frames in the program's window.]])
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SPRITE12_PACKAGE_MAINTAINER})
# The libraries of the binary and of the window module, libpng and SDL2 among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
