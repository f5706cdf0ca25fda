#!/usr/bin/env bash
# The README's install step works after scripts/run.sh: every file the
# install copies out of the build folder is one that run.sh's build targets
# make, so that `cmake --install build/release` after run.sh on a fresh clone
# finds it. Judged on a configured build folder's dependency graph and
# install scripts; nothing is built.
#
#   run-builds-install.sh <source folder> <configured build folder>
set -euo pipefail
SOURCE=$1
BUILD=$(cd "$2" && pwd -P)

read -r -a targets <<<"$(sed -n 's/^RUN_TARGETS=(\(.*\))$/\1/p' "$SOURCE/scripts/run.sh")"
if [ ${#targets[@]} -eq 0 ]; then
  echo "scripts/run.sh names no RUN_TARGETS to build" >&2
  exit 1
fi

# Every file in the graph of those targets: what they make and what they read.
built=$(ninja -C "$BUILD" -t graph "${targets[@]}" | grep -o 'label="[^"]*"' | sed 's/^label="//; s/"$//' | sort -u)

# The build folder's files that the default install copies (a component left
# out of it, such as the end-to-end walk's, does not count).
needed=$(find "$BUILD" -name cmake_install.cmake -print0 | xargs -0 awk -v build="$BUILD/" '
  /^if\(CMAKE_INSTALL_COMPONENT/ { default = index($0, "NOT CMAKE_INSTALL_COMPONENT") > 0; next }
  /^endif\(\)/ { default = 0; next }
  default && /FILES|^ +"/ {
    line = $0
    while (match(line, /"[^"]*"/)) {
      file = substr(line, RSTART + 1, RLENGTH - 2)
      if (index(file, build) == 1) print substr(file, length(build) + 1)
      line = substr(line, RSTART + RLENGTH)
    }
  }' | sort -u)
if [ -z "$needed" ]; then
  echo "no file of the build folder is installed: the install scripts were not read" >&2
  exit 1
fi

missing=$(comm -23 <(printf '%s\n' "$needed") <(printf '%s\n' "$built"))
if [ -n "$missing" ]; then
  echo "cmake --install after scripts/run.sh (which builds: ${targets[*]}) would not find:" >&2
  printf '  %s\n' $missing >&2
  exit 1
fi
echo "run.sh builds all the install copies from the build folder:" $needed
