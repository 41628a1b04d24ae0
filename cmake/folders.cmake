# The folders of src/, each a library of its own, declared from the bottom
# up: one list for the native build (CMakeLists.txt) and the page's
# (web/CMakeLists.txt), so that a file added to a folder reaches both.
#
# A folder's headers are reached as FOLDER/file.h through its library alone:
# its include folder holds one link, FOLDER, to src/FOLDER. A library sees its
# own headers and those of the folders it uses (and of theirs), so that an
# include of any other folder's header fails to compile. docs/ARCHITECTURE.md
# gives the same order; tests/layers.sh holds the two together.
#
# Before this file, a build may set:
#   sprite12_libraries_<folder>  outside libraries a folder links (libpng...)
#   sprite12_left_out_<folder>   a regular expression of its files left out
#                                (the page's own stand in for them)
get_filename_component(sprite12_src ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)
set(sprite12_scopes ${CMAKE_BINARY_DIR}/scopes)

# The include folder through which FOLDER's headers are seen.
function(sprite12_scope folder out)
  set(scope ${sprite12_scopes}/${folder})
  file(MAKE_DIRECTORY ${scope})
  file(CREATE_LINK ${sprite12_src}/${folder} ${scope}/${folder} SYMBOLIC)
  set(${out} ${scope} PARENT_SCOPE)
endfunction()

# sprite12_folder(FOLDER [USES FOLDER...] [EXTRA FILE...]): the library
# sprite12_FOLDER of the .cpp files of src/FOLDER and its subfolders (and the
# EXTRA files), linking the libraries of the folders it USES, each declared
# before it: the folders' graph has no circle, since a folder can only use
# one declared earlier.
function(sprite12_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;EXTRA")
  set(used)
  foreach(below ${arg_USES})
    if(NOT TARGET sprite12_${below})
      message(FATAL_ERROR "src/${folder} uses src/${below}, which is not declared below it")
    endif()
    list(APPEND used sprite12_${below})
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${sprite12_src}/${folder}/*.cpp)
  if(sprite12_left_out_${folder})
    list(FILTER sources EXCLUDE REGEX "${sprite12_left_out_${folder}}")
  endif()
  list(APPEND sources ${arg_EXTRA})
  sprite12_scope(${folder} scope)
  if(sources)
    add_library(sprite12_${folder} STATIC ${sources})
    target_include_directories(sprite12_${folder} PUBLIC ${scope})
    target_link_libraries(sprite12_${folder} PUBLIC ${used} ${sprite12_libraries_${folder}})
  else()
    add_library(sprite12_${folder} INTERFACE)
    target_include_directories(sprite12_${folder} INTERFACE ${scope})
    target_link_libraries(sprite12_${folder} INTERFACE ${used} ${sprite12_libraries_${folder}})
  endif()
  set_property(GLOBAL APPEND PROPERTY sprite12_folders ${folder})
  set_property(GLOBAL PROPERTY sprite12_uses_${folder} ${arg_USES})
endfunction()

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

# Files of a folder that are not in its library, besides those a build leaves out.
macro(sprite12_leave_out folder expression)
  if(sprite12_left_out_${folder})
    set(sprite12_left_out_${folder} "${expression}|${sprite12_left_out_${folder}}")
  else()
    set(sprite12_left_out_${folder} "${expression}")
  endif()
endmacro()
# The window lives in a module of its own (CMakeLists.txt), and main() in the
# executable with what it alone uses: its checked standard output and the
# loading of the window's module.
set(sprite12_window_sources ${sprite12_src}/hosts/window_host.cpp ${sprite12_src}/hosts/window_module.cpp)
sprite12_leave_out(hosts "/hosts/window_(host|module)\\.cpp$")
sprite12_leave_out(control "/control/(main|standard_output|window_loader)\\.cpp$")

sprite12_folder(system)
sprite12_folder(formats USES system)
sprite12_folder(machine USES system EXTRA ${sprite12_font_source})
sprite12_folder(hosts USES machine formats system)
sprite12_folder(colours USES formats machine system)
sprite12_folder(sheets USES colours formats machine)
sprite12_folder(basic USES sheets formats machine system)
sprite12_folder(state USES formats machine)
sprite12_folder(keyboard USES state machine)
sprite12_folder(images USES keyboard state formats machine system)
sprite12_folder(screens USES keyboard state machine system)
sprite12_folder(offscreen USES images state hosts basic sheets colours formats machine system)
sprite12_folder(reports USES images basic sheets colours formats)
sprite12_folder(commands USES reports offscreen state hosts basic sheets colours formats machine system)
sprite12_folder(control USES commands screens images keyboard state hosts machine system)

# The folders bottom up, each with the folders it uses, for tests/layers.sh.
get_property(folders GLOBAL PROPERTY sprite12_folders)
set(layers "")
foreach(folder ${folders})
  get_property(uses GLOBAL PROPERTY sprite12_uses_${folder})
  list(JOIN uses " " uses)
  string(APPEND layers "${folder}: ${uses}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/folders.txt "${layers}")

# The samples of SPRITES/ that the repository holds: what the package installs
# and the page embeds, never what a run of the program has left beside them
# (tests/samples_list.sh holds this list to the tracked files).
set(sprite12_samples PAL.BMP BALLE.BMP COEUR.BMP VAISSEAU.BMP PIECE.PNG MARCHE.ASE)
