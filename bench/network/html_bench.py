"""HtmlParser over a 10 MB page made of ordinary markup: MB/s of parseFile.

Usage: html_bench.py SCRIVEL [MEGABYTES]"""

import os
import shutil
import subprocess
import sys
import tempfile

ROW = ('<tr class="row"><td><a href="/item?id=%d&amp;x=1" title=\'Item %d\'>Item %d</a></td>'
       '<td align=right>%d.00</td><td><img src="i.png" alt=""><br></td></tr>\n')


def main():
    scrivel = os.path.abspath(sys.argv[1])
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    tmp = tempfile.mkdtemp(prefix="tavolin-html-")
    try:
        page = os.path.join(tmp, "page.html")
        with open(page, "w") as f:
            f.write("<html><body><table>\n")
            i = 0
            while f.tell() < megabytes << 20:
                f.write(ROW % (i, i, i, i))
                i += 1
            f.write("</table></body></html>\n")
        size = os.path.getsize(page) / (1 << 20)
        script = os.path.join(tmp, "parse.scv")
        with open(script, "w") as f:
            f.write("var p = new HtmlParser(); var t = new Date().getTime(); p.parseFile('page.html');"
                    "println((new Date().getTime() - t) / 1000); println(p.count);")
        out = subprocess.run([scrivel, script], cwd=tmp, capture_output=True, text=True, check=True).stdout.split()
        print("HtmlParser %.1f MB page: %.2f s, %.0f MB/s, %s tags" % (size, float(out[0]), size / float(out[0]), out[1]))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
