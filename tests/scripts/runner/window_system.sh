#!/bin/sh
# The runner on a display (on an X server of its own): a plain run maps no Qt; the clipboard, the
# key and pointer state and a form start the window system from the runner's plugin; a
# display that does not answer, or a missing plugin, is told once and leaves the terminal
# dialogs.
# Usage: window_system.sh SCRIVEL
scrivel=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failed=0
qt='function qtMapped() { var s = new Strings(); s.loadFromFile("/proc/self/maps"); return s.text.indexOf("libQt6Core") >= 0; }'

# NAME SOURCE EXPECTED-OUTPUT (stdout and stderr)
check() {
  out=$("$runner" -e "$qt $2" 2>&1 </dev/null)
  if [ "$out" != "$3" ]; then
    printf '%s: expected\n%s\n--- got\n%s\n' "$1" "$3" "$out"
    failed=1
  fi
}

runner=$scrivel
check "plain run" 'println(1 + 1); println(qtMapped());' "2
false"
check "clipboard" "Clipboard.asText = 'tavolin'; println(Clipboard.hasText()); println(Clipboard.asText); println(qtMapped());" "true
tavolin
true"
check "input state" 'println(Keyboard.isDown(65)); println(Mouse.x >= 0); println(qtMapped());' "false
true
true"
check "form" "var f = new VCLForm(); f.Caption = 'Hello'; println(f.Caption); println(qtMapped());" "Hello
true"

# A display that does not answer: the terminal's dialogs, told once.
DISPLAY=:2147 check "unreachable display" "alert('hi'); alert('again'); println(Clipboard.hasText());" "scrivel: no display (cannot open display :2147): dialogs use the terminal
[scrivel] hi
[scrivel] again
false"

# The same runner without its plugin beside it.
mkdir "$dir/alone"
cp "$scrivel" "$dir/alone/scrivel"
runner=$dir/alone/scrivel
missing="scrivel: cannot load the window system: libscrivel_qt.so is neither beside scrivel nor in ../lib/tavolin"
check "form without plugin" 'new VCLForm();' "$missing
Exception: EVCLError(1) => VCLForm - libscrivel_qt.so is neither beside scrivel nor in ../lib/tavolin"
check "dialog without plugin" "alert('hi'); println(qtMapped());" "$missing
[scrivel] hi
false"
exit $failed
