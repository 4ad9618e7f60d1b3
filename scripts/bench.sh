#!/usr/bin/env bash
# Builds the XML engine benchmark in Release and runs it: Wexlor's engine on
# the same generated documents as pugixml and tinyxml2, followed by the
# throughput, scaling and memory tables. Installs with apt-get whatever the
# benchmark needs and this machine lacks. Not part of scripts/test.sh.
# Arguments go to the benchmark, for example --benchmark_filter=settings.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}

# Only what this build needs: the peers and Google Benchmark, no Wine or
# cross compiler.
"$root/scripts/install-packages.sh" cmake ninja-build g++ libbenchmark-dev libpugixml-dev libtinyxml2-dev

cmake -S "$root" -B "$build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWEXLOR_BUILD_BENCHMARKS=ON -DWEXLOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/bench" --target wexlor_xml_bench

compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/bench/CMakeCache.txt")
echo "== Machine"
echo "CPU:      $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1), $(nproc) cores"
echo "Compiler: $("$compiler" --version | head -n1), Release build (-O3)"
echo "Peers:    pugixml $(dpkg-query -W -f='${Version}' libpugixml-dev), tinyxml2 $(dpkg-query -W -f='${Version}' libtinyxml2-dev)"

# Repetitions of all benchmarks are run in a shuffled order, so that each
# benchmark's fastest repetition, which the tables use, comes from the
# quietest moments of the whole run.
"$build/bench/bin/wexlor_xml_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.1 "$@"
