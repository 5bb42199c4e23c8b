#!/bin/sh
# Runs a test program under qemu-x86_64 as a Nehalem processor (SSE4.2, no AVX); exit code 77
# (skipped) when qemu-user is not installed.
if ! command -v qemu-x86_64 >/dev/null 2>&1; then
  echo "qemu-x86_64 not found (Debian package qemu-user): skipped"
  exit 77
fi
exec qemu-x86_64 -cpu Nehalem "$@"
