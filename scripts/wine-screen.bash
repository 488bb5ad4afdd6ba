# Sourced by the scripts that drive quorvane.exe under Wine on a virtual display
# (smoke-windows, test-windows-installer): the display, a prefix that draws like a Chinese
# Windows, finding the window by its caption, clicks, and screenshots.
# The script sets work (its own folder) and WINEPREFIX, and defines fail MESSAGE, before it calls
# these; start_screen sets DISPLAY and xvfb_pid, which the script's exit must kill.

wine=/usr/lib/wine/wine64
# Wine maps Unix file names and the environment through the Unix locale's character set: without
# a UTF-8 locale a folder this script makes as 照片 is another name inside Wine.
export LC_ALL=C.UTF-8
wineserver=/usr/lib/wine/wineserver
caption='Quorvane V4.0     By：Zarnoth'
xvfb_pid=""

# A display of our own; Xvfb keeps its screen as a file for the screenshots.
start_screen() {
    mkdir -p "$work/screen"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work/screen" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
}

# until_true SECONDS COMMAND...: runs COMMAND until it succeeds, for at most SECONDS.
until_true() {
    local limit=$(($(date +%s) + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.2
    done
}
window_of() { xdotool search --onlyvisible --name "$1" | head -n 1; }
shown() { [ -n "$(window_of "$1")" ]; }
gone() { [ -z "$(window_of "$1")" ]; }
shot() { # shot FILE [WINDOW]: the whole screen, or that window only
    local geometry=(0 0 1024 768)
    if [ -n "${2:-}" ]; then
        eval "$(xdotool getwindowgeometry --shell "$2")"
        geometry=("$X" "$Y" "$WIDTH" "$HEIGHT")
    fi
    python3 tools/xwd_to_png.py "$work/screen/Xvfb_screen0" "$1" "${geometry[@]}"
}
# The screen once it has stopped changing: the program has drawn what it was sent.
settled() {
    local before now
    before=$(md5sum <"$work/screen/Xvfb_screen0")
    for _ in $(seq 50); do
        sleep 0.3
        now=$(md5sum <"$work/screen/Xvfb_screen0")
        [ "$now" = "$before" ] && return 0
        before=$now
    done
    return 1
}

# A fresh prefix in WINEPREFIX with Windows' fonts.
prepare_prefix() {
    $wine wineboot -i >/dev/null 2>&1
    # Wine draws the window's frame and caption itself, as Windows does (no window manager here).
    $wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    # The faces a Chinese Windows has are not here: Noto Sans CJK SC stands for its UI face, its
    # 宋体 and Tahoma, so that captions, names and Chinese text draw as they would there. Not Wine's
    # own Tahoma (fonts-wine): it carries 1-bit bitmaps for 8 to 16 pixels, and at the window's 9 pt
    # (12 px) Qt drew "j" from them as a gap and "J" as a bar.
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" face
    cp /usr/share/wine/fonts/marlett.ttf /usr/share/fonts/opentype/noto/NotoSansCJK-{Regular,Bold}.ttc "$fonts/"
    for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" SimSun 宋体 "Microsoft YaHei" "Microsoft YaHei UI"; do
        $wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "Noto Sans CJK SC" /f >/dev/null 2>&1
    done
    $wineserver -w
}

# find_form WINDOW: where the form's client area is inside Wine's frame, for click. The form is
# 496 x 354 pixels (7440 x 5310 twips).
find_form() {
    main=$1
    eval "$(xdotool getwindowgeometry --shell "$main")"
    border=$(((WIDTH - 496) / 2))
    top=$((HEIGHT - 354 - border))
}
click() { # click X Y: a point of the form's client area
    xdotool mousemove --window "$main" $(($1 + border)) $(($2 + top)) click 1
}
