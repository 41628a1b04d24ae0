# What each folder's library sees, checked by the build itself: for every
# folder, one file compiled against its library alone asks, for a header of
# every other folder, whether it can be included. It can when the folder uses
# that folder (or a folder it uses does), and cannot otherwise; any other
# answer stops the build. tests/layers.sh adds the whole include of a higher
# folder's header (target layers_upward, built by that test alone).
get_property(folders GLOBAL PROPERTY sprite12_folders)

# A header of each folder, the first by name.
foreach(folder ${folders})
  file(GLOB headers RELATIVE ${sprite12_src} ${sprite12_src}/${folder}/*.h)
  list(SORT headers)
  list(GET headers 0 sprite12_header_${folder})
endforeach()

foreach(folder ${folders})
  # The folders below it that it reaches, through the ones it uses.
  set(reached ${folder})
  set(next ${folder})
  while(next)
    list(POP_FRONT next current)
    get_property(uses GLOBAL PROPERTY sprite12_uses_${current})
    foreach(used ${uses})
      if(NOT used IN_LIST reached)
        list(APPEND reached ${used})
        list(APPEND next ${used})
      endif()
    endforeach()
  endwhile()
  set(probe "// Written by cmake/layers.cmake: what src/${folder}/ may include.\n")
  foreach(other ${folders})
    set(header ${sprite12_header_${other}})
    if(other IN_LIST reached)
      string(APPEND probe "#if !__has_include(\"${header}\")\n#error \"src/${folder}/ uses src/${other}/ and cannot see ${header}\"\n#endif\n")
    else()
      string(APPEND probe "#if __has_include(\"${header}\")\n#error \"src/${folder}/ does not use src/${other}/ and sees ${header}\"\n#endif\n")
    endif()
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layers/${folder}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${probe}")
  add_library(layers_${folder} OBJECT ${source})
  target_link_libraries(layers_${folder} PRIVATE sprite12_${folder})
endforeach()

# A file of the lowest folder but one that includes a header of the highest:
# the build must refuse it. The build's generator must be make, for the
# test's "layers_upward/fast".
add_library(layers_upward OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/layers/upward_include.cpp)
target_link_libraries(layers_upward PRIVATE sprite12_formats)
