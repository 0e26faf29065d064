# Turns a text file into a C++ source that holds it as a string_view:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> [-DBLOCK_FILE=<file> -DBLOCK_MARK=<line>]
#         -P EmbedText.cmake
file(READ "${INPUT}" text)
# A layout may hold binary blocks made by the build (the internal skin's bytes).
if(DEFINED BLOCK_FILE)
  file(READ "${BLOCK_FILE}" block)
  string(REGEX REPLACE "\n$" "" block "${block}")
  string(REPLACE "${BLOCK_MARK}" "${block}" text "${text}")
endif()
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${name} by EmbedText.cmake; edit that file instead.\n"
  "#include <string_view>\n\n"
  "extern const std::string_view ${SYMBOL};\n"
  "const std::string_view ${SYMBOL} = R\"ugEmbedded(${text})ugEmbedded\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
