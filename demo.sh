#!/usr/bin/env bash
# Builds the converter and runs the demo job in a scratch copy, on a fresh
# Debian or Ubuntu too: first installs what is missing (make, cmake, g++,
# libgtest-dev, libpng-dev; as root or through sudo), then runs `make demo`.
# Arguments go to make, e.g. ./demo.sh JOBS=1.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh demo
exec make demo "$@"
