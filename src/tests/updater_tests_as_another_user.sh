#!/usr/bin/env bash
# Runs a test program as the user "nobody" when started by the superuser, for whom the
# system's permission checks do not apply (a folder its owner may not write, for one). Anyone
# else runs the tests as an ordinary user already: then there is nothing to do (status 77).
# Usage: updater_tests_as_another_user.sh PROGRAM [ARGUMENT...]
set -euo pipefail
if [[ $(id -u) != 0 ]]; then
  echo "not the superuser: the tests ran as an ordinary user already"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chown nobody "$work"
status=0
setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env TMPDIR="$work" "$@" ||
  status=$?
exit "$status"
