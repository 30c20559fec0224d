# cmake -DFROM=<outside build's bin> -DTO=<libexec folder> -P CopyShipped.cmake
# Copies the tool, the libraries and the CPU modules, links as links, leaving out the other
# example programs.
file(GLOB shipped LIST_DIRECTORIES false ${FROM}/whisper-cli ${FROM}/lib*.so ${FROM}/lib*.so.*)
file(MAKE_DIRECTORY ${TO})
file(COPY ${shipped} DESTINATION ${TO})
