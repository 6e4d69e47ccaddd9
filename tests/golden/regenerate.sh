#!/bin/sh
# Rewrites the generated golden transcripts (macros, patterns) from the
# current code, keeping their comments. Read the diff against the protocol
# before committing it; the hand-written transcripts are never regenerated.
#
#   tests/golden/regenerate.sh BUILD_DIR
set -eu
build=${1:?usage: $0 BUILD_DIR}
MOUSECFG_REGENERATE_GOLDEN=1 "$build/tests/test_core_device" \
  --gtest_filter='GoldenTest.Macros*:GoldenTest.Patterns*'
git -C "$(dirname "$0")" diff --stat -- .
