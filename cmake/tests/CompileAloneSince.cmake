# Copies cmake/tests/compilealonesince into a repository of its own in WORK, commits it and
# configures it. scripts/compile-alone since that commit must compile alone only what the changes
# since reached, case by case: nothing at first; a header that only declares more is checked
# alone, its readers are not; a changed header that uses what it does not include fails; a header
# that no longer includes <vector> sends its readers alone, and the one that used <vector> through
# it fails. Fails otherwise.
file(REMOVE_RECURSE ${WORK})
file(COPY ${MIRELUNE_SOURCE}/cmake/tests/compilealonesince/ DESTINATION ${WORK}/source)

function(run_in_fixture)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}/source
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${output}")
  endif()
endfunction()
run_in_fixture(git init -q)
run_in_fixture(git add .)
run_in_fixture(git -c user.name=Fixture -c user.email=fixture@localhost commit -q -m Fixture)
run_in_fixture(${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G Ninja -DCMAKE_BUILD_TYPE=Release
  -DMIRELUNE_SOURCE=${MIRELUNE_SOURCE})
run_in_fixture(${CMAKE_COMMAND} --build ${WORK}/build)

set(lines Lines/include/lines/Lines.h)
set(bytes Lines/include/lines/Bytes.h)
# Each case: how the fixture's files stand against the commit, whether the run passes, and what its
# output shows.
set(cases
  "as committed|pass|0 files alone, and 0 header checks"
  "Lines.h declares more|pass|0 files alone, and 1 header checks"
  "Bytes.h changed|fail|and 1 header checks.*Bytes.*vector"
  "Lines.h no longer includes <vector>|fail|2 files alone, and 1 header checks.*B.cpp does not compile alone")
foreach(case ${cases})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 change)
  list(GET case 1 expected)
  list(GET case 2 shown)
  run_in_fixture(git checkout -q -- .)
  if(change STREQUAL "Lines.h declares more")
    file(APPEND ${WORK}/source/${lines} "std::string otherLine();\n")
  elseif(change STREQUAL "Bytes.h changed")
    file(APPEND ${WORK}/source/${bytes} "// changed\n")
  elseif(change STREQUAL "Lines.h no longer includes <vector>")
    file(READ ${WORK}/source/${lines} text)
    string(REPLACE "#include <vector>\n" "" text "${text}")
    file(WRITE ${WORK}/source/${lines} "${text}")
  endif()
  execute_process(COMMAND ${MIRELUNE_SOURCE}/scripts/compile-alone ${WORK}/build HEAD
    WORKING_DIRECTORY ${WORK}/source RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    set(outcome pass)
  else()
    set(outcome fail)
  endif()
  if(NOT outcome STREQUAL expected OR NOT output MATCHES "${shown}")
    message(FATAL_ERROR "${change}: the check should ${expected} showing '${shown}':\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
