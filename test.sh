#!/usr/bin/env bash
# Builds and runs every test, on a fresh Debian or Ubuntu too: first installs
# what is missing (the list in scripts/packages.txt: compilers, clang's
# libFuzzer, mingw-w64, Wine, Pillow, and the locales ja_JP.UTF-8 and
# en_US.UTF-8 that Wine plays Windows in; as root or through sudo), then runs
# `make test`. Arguments go to make, e.g. ./test.sh FUZZ_SECONDS=10.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh test
exec make test "$@"
