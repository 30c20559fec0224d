# Configures cmake/tests/headercheck in WORK and builds its header checks: Good's must pass, having
# read <QWidget> from a precompiled header, and Bad's, whose header uses what it does not include,
# must fail although it reads <string> from one. Fails otherwise.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${MIRELUNE_SOURCE}/cmake/tests/headercheck -B ${WORK} -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DMIRELUNE_SOURCE=${MIRELUNE_SOURCE}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Configuring the header check's fixture failed")
endif()
# The targets of checks that read a precompiled header carry its set's index.
execute_process(COMMAND ninja -C ${WORK} -t targets all OUTPUT_VARIABLE targets)
foreach(library Good Bad)
  string(REGEX MATCH "${library}_header_check_[0-9]+" check_${library} "${targets}")
  if(NOT check_${library})
    message(FATAL_ERROR "${library}'s header is checked without a precompiled header")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target ${check_Good} RESULT_VARIABLE good_built)
if(NOT good_built EQUAL 0)
  message(FATAL_ERROR "The check of a header that includes what it uses failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target ${check_Bad} RESULT_VARIABLE bad_built
  OUTPUT_VARIABLE bad_output ERROR_VARIABLE bad_output)
if(bad_built EQUAL 0)
  message(FATAL_ERROR "The check of a header that uses std::vector without including <vector> passed")
endif()
if(NOT bad_output MATCHES "vector")
  message(FATAL_ERROR "The check of Bad's header failed for another reason:\n${bad_output}")
endif()
file(REMOVE_RECURSE ${WORK})
