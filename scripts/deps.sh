#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config ccache qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6sql6-sqlite libqt6sql6-psql
    libsqlite3-dev sqlite3 libpq-dev postgresql postgresql-contrib zlib1g-dev libminizip-dev libjpeg62-turbo-dev
    libsodium-dev libhunspell-dev hunspell-pt-br libcups2-dev libsane-dev sane-utils fonts-liberation
    libgtest-dev libgmock-dev libbenchmark-dev poppler-utils python3-aiosmtpd xvfb xauth openbox
    clang libclang-rt-14-dev xdg-utils openssl libgif-dev libjpeg-turbo-progs qt6-translations-l10n
    cups-daemon cups-client python3-docx zip unzip pkexec)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update -q
    $sudo_cmd apt-get install -y -q "${missing[@]}"
fi
