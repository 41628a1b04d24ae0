# The translation units of src/, layer by layer, and the glyphs' source: one
# list for the native build (CMakeLists.txt) and the page's (web/CMakeLists.txt),
# so that a file added to a layer reaches both.
get_filename_component(sprite12_src ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# The virtual machine, but for what needs libpng (runtime/dumps.cpp), giflib
# (runtime/animated_gif.cpp) or SDL (runtime/window_*.cpp), which each build
# provides its own way.
set(sprite12_runtime_sources
  runtime/basic_text.cpp
  runtime/cp850.cpp
  runtime/dir_command.cpp
  runtime/dos_path.cpp
  runtime/failure.cpp
  runtime/file1.cpp
  runtime/headless_host.cpp
  runtime/image_array.cpp
  runtime/int_array.cpp
  runtime/key_script.cpp
  runtime/leftovers.cpp
  runtime/machine.cpp
  runtime/safe_write.cpp
  runtime/screen.cpp
  runtime/system_errors.cpp
  runtime/temporaries.cpp
  runtime/text_layer.cpp)

# The picture files, read from their bytes alone; formats/png.cpp is libpng's
# reader, formats/gif.cpp giflib's and formats/inflate.cpp zlib's, all native alone.
file(GLOB sprite12_formats_sources CONFIGURE_DEPENDS ${sprite12_src}/formats/*.cpp)

# The routines and the main loop.
set(sprite12_program_sources
  control/choix.cpp
  control/demarrage.cpp
  control/run.cpp
  control/unforeseen.cpp
  keyboard/clavier.cpp
  images/affiche_bmp.cpp
  images/affiche_spt.cpp
  images/choix_fichier.cpp
  images/donnees.cpp
  images/export.cpp
  images/palette_bmp.cpp
  images/pixels_bmp.cpp
  images/refus.cpp
  screens/aide.cpp
  screens/chemin.cpp
  screens/menu.cpp
  screens/panneaux.cpp)

# Colours onto registers: the perceptual distance, the palette builder, the
# remapping and its dithers; below the commands, above the formats.
set(sprite12_colours_sources
  colours/lab.cpp
  colours/palette_builder.cpp
  colours/registers.cpp
  colours/remap.cpp)

# The commands for build scripts: the program's own routines without the screen.
set(sprite12_commands_sources
  commands/basic_identifiers.cpp
  commands/basic_loader.cpp
  commands/basic_name.cpp
  commands/bsave.cpp
  commands/colours.cpp
  commands/command_line.cpp
  commands/convert.cpp
  commands/data_lines.cpp
  commands/dos_names.cpp
  commands/dos_text.cpp
  commands/file_keys.cpp
  commands/file_names.cpp
  commands/frames.cpp
  commands/help_texts.cpp
  commands/info.cpp
  commands/picture_frames.cpp
  commands/palette.cpp
  commands/picture_report.cpp
  commands/played_frames.cpp
  commands/preview.cpp
  commands/reading.cpp
  commands/render.cpp
  commands/sheet_file.cpp)

# The samples of SPRITES/ that the repository holds: what the package installs
# and the page embeds, never what a run of the program has left beside them
# (tests/samples_list.sh holds this list to the tracked files).
set(sprite12_samples PAL.BMP BALLE.BMP COEUR.BMP VAISSEAU.BMP PIECE.PNG MARCHE.ASE)

foreach(layer runtime program colours commands)
  list(TRANSFORM sprite12_${layer}_sources PREPEND ${sprite12_src}/)
endforeach()

# The text layer's glyphs come from Debian's console-data at build time, as
# ${CMAKE_BINARY_DIR}/font_data.cpp.
set(SPRITE12_FONT /usr/share/consolefonts/cp850-8x16.psf.gz CACHE FILEPATH "CP850 8x16 PSF1 console font (gzip)")
if(NOT EXISTS ${SPRITE12_FONT})
  message(FATAL_ERROR "${SPRITE12_FONT} is missing: install the console-data package")
endif()
set(sprite12_font_source ${CMAKE_BINARY_DIR}/font_data.cpp)
add_custom_command(
  OUTPUT ${sprite12_font_source}
  COMMAND gzip -dc ${SPRITE12_FONT} > ${CMAKE_BINARY_DIR}/cp850-8x16.psf
  COMMAND ${CMAKE_COMMAND} -DPSF=${CMAKE_BINARY_DIR}/cp850-8x16.psf -DOUT=${sprite12_font_source}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_font.cmake
  DEPENDS ${SPRITE12_FONT} ${CMAKE_CURRENT_LIST_DIR}/embed_font.cmake
  VERBATIM)
