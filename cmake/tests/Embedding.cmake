# Configures cmake/tests/embedding, which adds the checkout MIRELUNE_SOURCE as a subdirectory,
# in WORK, and builds one library there, its files compiled in groups as in every tree of
# scripts/test. Fails when either step fails.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${MIRELUNE_SOURCE}/cmake/tests/embedding -B ${WORK} -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DMIRELUNE_SOURCE=${MIRELUNE_SOURCE} -DMIRELUNE_BENCH=OFF -DMIRELUNE_UNITY=ON
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Configuring a project that adds Mirelune as a subdirectory failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target Base -j 2 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "Building Base inside another project failed")
endif()
if(NOT EXISTS ${WORK}/mirelune/lib/libBase.a AND NOT EXISTS ${WORK}/mirelune/lib/libBase.so)
  message(FATAL_ERROR "Base was not built in the embedded project's own tree")
endif()
file(REMOVE_RECURSE ${WORK})
