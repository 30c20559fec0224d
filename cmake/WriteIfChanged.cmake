# mirelune_write_if_changed(<file> <content>): writes <file> only when its text would change, so
# that what depends on it (a compile, a configure) runs again only then.
function(mirelune_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} previous)
    if(previous STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()
