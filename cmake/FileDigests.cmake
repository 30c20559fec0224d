# Writes OUTPUT, the table of the digests an installer command accepts: the SHA-256 of each file
# of FILES (separated by "|"), by file name, as platform::install::FileDigest rows named
# fileDigests in NAMESPACE. The file is rewritten only when a digest changes.
string(REPLACE "|" ";" files "${FILES}")
set(rows "")
foreach(file IN LISTS files)
  file(SHA256 ${file} digest)
  get_filename_component(name ${file} NAME)
  string(APPEND rows "    {\"${name}\", \"${digest}\"},\n")
endforeach()
set(content "#pragma once\n\n// Generated at build time from the files this build installs.\n#include <platform/install/FileDigest.h>\n\nnamespace ${NAMESPACE} {\n\ninline constexpr platform::install::FileDigest fileDigests[] = {\n${rows}};\n\n}  // namespace ${NAMESPACE}\n")
include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)
mirelune_write_if_changed(${OUTPUT} "${content}")
