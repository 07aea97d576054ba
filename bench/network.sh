#!/usr/bin/env bash
# HTTP transfers of scrivel next to curl on a loopback nginx (network/transfer_bench.py) and
# HtmlParser over a large page (network/html_bench.py) and FTP transfers next to curl
# (network/ftp_bench.py).
set -euo pipefail
build=${1:-build}
/usr/bin/python3 "$(dirname "$0")/network/transfer_bench.py" "$build/src/cli/scrivel" "${NET_BENCH_MB:-200}" "${NET_BENCH_REQUESTS:-1000}"
/usr/bin/python3 "$(dirname "$0")/network/html_bench.py" "$build/src/cli/scrivel" "${HTML_BENCH_MB:-10}"
/usr/bin/python3 "$(dirname "$0")/network/ftp_bench.py" "$build/src/cli/scrivel" "${NET_BENCH_MB:-200}"
