# cmake -DFROM=<whisper.cpp sources> -DTO=<folder> -DPATCH=<patch file> -P PatchedSources.cmake
# Replaces the folder with a copy of the sources and applies the patch to it. The copy keeps the
# files' times, so a build over an earlier copy recompiles only what the patch changed.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
find_program(PATCH_PROGRAM patch REQUIRED)
execute_process(COMMAND ${PATCH_PROGRAM} -p1 --forward --batch --input ${PATCH}
  WORKING_DIRECTORY ${TO}
  COMMAND_ERROR_IS_FATAL ANY)
