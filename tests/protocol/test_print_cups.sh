#!/usr/bin/env bash
# Prints a player's history through a real CUPS: a private cupsd with a
# cups-pdf queue, the page checked in the PDF that cups-pdf writes. Skipped
# (exit 77) when cupsd cannot run here, never passed.
# Usage: test_print_cups.sh PRINT_HISTORY_TOOL
set -u
TOOL=$1
SKIP=77
skip() { echo "SKIPPED: $*"; exit $SKIP; }
fail() { echo "FAILED: $*"; exit 1; }

PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
command -v cupsd >/dev/null || skip "cupsd is not installed"
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$PPD" ] || skip "cups-pdf is not installed"
[ "$(id -u)" = 0 ] || skip "cupsd runs its cups-pdf backend only as root"
for t in lpadmin lpstat lpq cupsdisable cupsenable pdftotext pdftoppm python3; do
  command -v $t >/dev/null || skip "$t is not installed"
done

DIR=$(mktemp -d /tmp/kometora_cups.XXXXXX)
QUEUE="KometoraTest$$"
PLAYER="Druck$$"
CUPSD_PID=""
OUTPDF=""
cleanup() {
  if [ -n "$CUPSD_PID" ]; then
    lpadmin -x "$QUEUE" >/dev/null 2>&1
    kill "$CUPSD_PID" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$CUPSD_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$CUPSD_PID" 2>/dev/null
    wait "$CUPSD_PID" 2>/dev/null
  fi
  [ -n "$OUTPDF" ] && rm -f "$OUTPDF"
  rm -rf "$DIR"
}
trap cleanup EXIT

mkdir -p "$DIR"/etc/ppd "$DIR"/spool "$DIR"/tmp "$DIR"/cache "$DIR"/run "$DIR"/log
# The filters run as user lp: they must reach the temporary folder.
chmod 755 "$DIR"
chmod 1777 "$DIR/tmp"
cat > "$DIR/etc/cupsd.conf" <<CONF
Listen $DIR/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat > "$DIR/etc/cups-files.conf" <<CONF
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/tmp
CacheDir $DIR/cache
StateDir $DIR/run
ErrorLog $DIR/log/error_log
AccessLog $DIR/log/access_log
PageLog $DIR/log/page_log
Printcap $DIR/printcap
User lp
Group lp
SystemGroup root lpadmin
CONF

cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" >"$DIR/log/cupsd.out" 2>&1 &
CUPSD_PID=$!
export CUPS_SERVER="$DIR/cups.sock"
for _ in $(seq 100); do
  [ -S "$DIR/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$CUPSD_PID" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
  cat "$DIR/log/cupsd.out" "$DIR/log/error_log" 2>/dev/null | tail -5
  skip "cupsd cannot run on this machine"
fi

lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P "$PPD" >/dev/null 2>&1 || fail "lpadmin could not add the cups-pdf queue"

# Where cups-pdf puts the job of this user.
HOMEDIR=$(getent passwd "$(id -un)" | cut -d: -f6)
OUTDIR=$(awk '$1 == "Out" {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null)
OUTDIR=${OUTDIR:-'${HOME}/PDF'}
OUTDIR=${OUTDIR//'${HOME}'/$HOMEDIR}
OUTDIR=${OUTDIR//'${USER}'/$(id -un)}
touch "$DIR/started"

# The queue holds the job until the title has been read from it.
cupsdisable "$QUEUE" || fail "cannot hold the queue"
QT_QPA_PLATFORM=offscreen timeout 60 "$TOOL" "$QUEUE" "$PLAYER"
rc=$?
[ $rc = 3 ] && fail "Qt does not see the queue $QUEUE"
[ $rc = 0 ] || fail "printing failed ($rc)"
QUEUED=$(lpq -P "$QUEUE" -l)
echo "$QUEUED"
echo "$QUEUED" | grep -qF "Kometora - Verlauf für $PLAYER" || fail "the queue does not show the window's caption as the job title"
cupsenable "$QUEUE" || fail "cannot release the queue"

for _ in $(seq 120); do
  OUTPDF=$(find "$OUTDIR" -maxdepth 1 -name "*$PLAYER*.pdf" -newer "$DIR/started" 2>/dev/null | head -1)
  # Done when the queue is empty; with a page, or without one after a failure.
  lpstat -o "$QUEUE" 2>/dev/null | grep -q . || break
  sleep 0.5
done
OUTPDF=$(find "$OUTDIR" -maxdepth 1 -name "*$PLAYER*.pdf" -newer "$DIR/started" 2>/dev/null | head -1)
if [ -z "$OUTPDF" ]; then
  grep -F "[Job" "$DIR/log/error_log" | grep -vE "argv|envp" | tail -40
  fail "no PDF from cups-pdf in $OUTDIR within 60 s"
fi
echo "page arrived: $OUTPDF"


pdftoppm -r 40 -singlefile "$OUTPDF" "$DIR/page" 2>/dev/null || fail "pdftoppm cannot read the page"
[ -n "${KOMETORA_KEEP_PAGE:-}" ] && pdftoppm -r 40 -png -singlefile "$OUTPDF" "$KOMETORA_KEEP_PAGE"
python3 - "$DIR/page.ppm" <<'PY' || fail "the page lacks the bar colours"
import sys
data = open(sys.argv[1], "rb").read()
# Binary PPM: P6, width, height, maxval, then RGB bytes.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
w, h = int(fields[1]), int(fields[2])
pixels = data[pos:pos + 3 * w * h]
def halves(rgb):
    # A landscape page: on landscape paper the charts lie one above the
    # other; on portrait paper the page is turned and they lie side by side.
    first = second = 0
    for y in range(h):
        for x in range(w):
            i = 3 * (y * w + x)
            if all(abs(pixels[i + k] - rgb[k]) <= 12 for k in range(3)):
                if (y < h // 2) if w > h else (x < w // 2):
                    first += 1
                else:
                    second += 1
    return first, second
blue, red = halves((0x30, 0x80, 0xC0)), halves((0xD8, 0x30, 0x30))
print(f"{w}x{h} page, score bar pixels per half {blue}, explosion bar pixels {red}")
apart = (blue[0] > 100 and red[1] > 20 and blue[1] == 0 and red[0] == 0) or \
        (blue[1] > 100 and red[0] > 20 and blue[0] == 0 and red[1] == 0)
sys.exit(0 if apart else 1)
PY
echo "PASSED"
