#!/usr/bin/env bash
# Installs what a command of this repository needs and the machine lacks:
#
#   scripts/install-packages.sh demo    what ./demo.sh needs
#   scripts/install-packages.sh test    what ./test.sh needs, with the locales
#                                       ja_JP.UTF-8 and en_US.UTF-8 for Wine
#
# The packages are those of scripts/packages.txt (Debian and Ubuntu names),
# installed with apt-get as root, or through sudo. Where neither is possible
# it prints the commands to run and fails at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
need="${1:?usage: $0 demo|test}"
case "$need" in
  demo | test) ;;
  *) echo "usage: $0 demo|test" >&2; exit 2 ;;
esac

packages=()
while read -r package command _; do
  case "$package" in '' | '#'*) continue ;; esac
  if [ "$need" = test ] || [ "$command" = demo ]; then packages+=("$package"); fi
done <"$root/scripts/packages.txt"

locales=()
if [ "$need" = test ]; then locales=(ja_JP.UTF-8 en_US.UTF-8); fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "No apt-get here, so nothing is installed. This needs (Debian names):" >&2
  echo "  ${packages[*]}" >&2
  [ ${#locales[@]} -eq 0 ] || echo "and the locales ${locales[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$' ||
    missing+=("$package")
done
# A locale counts as present when `locale -a` lists it (as ja_JP.utf8).
missing_locales=()
for name in "${locales[@]}"; do
  pattern="$(sed 's/\./\\./; s/UTF-8$/utf-\\?8/' <<<"$name")"
  locale -a 2>/dev/null | grep -qix "$pattern" || missing_locales+=("$name")
done
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ]; then exit 0; fi

# The commands that add what is missing.
commands=()
if [ ${#missing[@]} -gt 0 ]; then
  commands+=("apt-get update")
  commands+=("DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}")
fi
for name in "${missing_locales[@]}"; do
  commands+=("localedef -i ${name%%.*} -f UTF-8 $name")
done

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "Missing: ${missing[*]} ${missing_locales[*]}" >&2
  echo "Installing them needs root, and there is no sudo. As root, run:" >&2
  for command in "${commands[@]}"; do echo "  $command" >&2; done
  echo "and then run this command again." >&2
  exit 1
fi

[ ${#missing[@]} -eq 0 ] || echo "Installing: ${missing[*]}"
[ ${#missing_locales[@]} -eq 0 ] || echo "Making the locales: ${missing_locales[*]}"
for command in "${commands[@]}"; do
  echo "+ ${as_root[*]} $command"
  "${as_root[@]}" env $command
done
