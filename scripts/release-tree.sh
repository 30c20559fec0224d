# The release tree's configuration, shared by scripts/test and scripts/run (sourced), so that
# scripts/run builds the program in a tree scripts/test filled and compiles almost nothing.
release_tree_arguments=(
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DMIRELUNE_UNITY=ON
)
