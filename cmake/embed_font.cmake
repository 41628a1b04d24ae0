# Turns the decompressed PSF1 console font into a C++ source holding its 256
# glyphs of 16 rows, so that the binary needs no font file at run time.
# Called with -DPSF=... -DOUT=...
file(READ "${PSF}" bytes HEX)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
if(NOT size EQUAL 4100)
  message(FATAL_ERROR "${PSF}: ${size} bytes, a PSF1 font of 256 glyphs of 8x16 has 4100")
endif()
string(SUBSTRING "${bytes}" 0 8 header)
if(NOT header STREQUAL "36040010")
  message(FATAL_ERROR "${PSF}: not a PSF1 font of 256 glyphs 16 pixels high")
endif()
string(SUBSTRING "${bytes}" 8 -1 glyphs)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")
file(WRITE "${OUT}" "// Generated from ${PSF} by cmake/embed_font.cmake.\n"
  "#include \"machine/font.h\"\n"
  "namespace rt {\nconst std::array<std::uint8_t, 4096> kFont8x16 = {${glyphs}};\n}\n")
