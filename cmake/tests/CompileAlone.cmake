# Configures cmake/tests/compilealone in WORK and builds it: its group compiles, since Alphabet.cpp
# brings in <vector> before Numbers.cpp uses it. scripts/compile-alone over the tree must then fail
# on Numbers.cpp alone, for the missing std::vector, and pass Alphabet.cpp. Fails otherwise.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${MIRELUNE_SOURCE}/cmake/tests/compilealone -B ${WORK} -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DMIRELUNE_SOURCE=${MIRELUNE_SOURCE}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Configuring the compile-alone fixture failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} RESULT_VARIABLE built OUTPUT_VARIABLE build_output ERROR_VARIABLE build_output)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The fixture's group did not compile, so it shows nothing:\n${build_output}")
endif()
execute_process(COMMAND ${MIRELUNE_SOURCE}/scripts/compile-alone ${WORK}
  WORKING_DIRECTORY ${MIRELUNE_SOURCE}
  RESULT_VARIABLE alone OUTPUT_VARIABLE alone_output ERROR_VARIABLE alone_output)
if(alone EQUAL 0)
  message(FATAL_ERROR "A file that uses std::vector without including <vector> compiled alone:\n${alone_output}")
endif()
if(NOT alone_output MATCHES "Numbers.cpp does not compile alone" OR NOT alone_output MATCHES "vector"
   OR alone_output MATCHES "Alphabet.cpp does not")
  message(FATAL_ERROR "compile-alone failed for another reason:\n${alone_output}")
endif()
file(REMOVE_RECURSE ${WORK})
