# mirelune_write_if_changed(<file> <content>): writes <file> only when its text would change, so
# that what depends on it (a compile, a configure) runs again only then.
function(mirelune_write_if_changed file content)
  set(previous "")
  if(EXISTS ${file})
    file(READ ${file} previous)
  endif()
  if(NOT previous STREQUAL content)
    file(WRITE ${file} "${content}")
  endif()
endfunction()
