#!/usr/bin/env bash
# Screenshots of the draw screen with real content (a long title, a long
# prize name, Chinese names) at the screen sizes of real evenings: idle with
# the phone check-in's code, rolling, at a winner and at the end of the draw,
# under shots/drawscreen-<size>-<state>.png; and the sign-in wall.
# Usage: bash scripts/shot-drawscreen.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(cd "${1:-build}/bin" && pwd)"
work="$(mktemp -d)"
trap 'kill "${checkin:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p shots

shoot() { # size scale
  local size=$1 scale=$2 tag=$1
  [ "$scale" != 1 ] && tag="$1-x$scale"
  # Real content: a 40-character title and a long prize name; a check-in runs.
  "$bin/makedemo" "$work/inst" --participants 60 --photo-size 900x1200 --force --checkin-code \
    --title "泰沃软件科技有限公司二〇二六年度年终总结表彰大会暨新春联欢晚会幸运大抽奖活动现场" \
    --first-prize "特别贡献奖（由董事会特别提名的年度最佳团队与个人）" >/dev/null
  export VANTEO_HOME="$work/inst"
  "$bin/checkin" "$work/inst" --bind 127.0.0.1 --port 0 >/dev/null 2>&1 & checkin=$!
  QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
    '$bin/Vanteo' & pid=\$!
    sleep 5
    import -window root 'shots/drawscreen-$tag-idle.png'
    xdotool key space; sleep 1.5
    import -window root 'shots/drawscreen-$tag-rolling.png'
    xdotool key space; sleep 2.5
    import -window root 'shots/drawscreen-$tag-winner.png'
    '$bin/drawsim' '$work/inst' 1000 >/dev/null  # every other prize drawn behind it
    xdotool key space; sleep 1.5
    import -window root 'shots/drawscreen-$tag-end.png'
    kill \$pid 2>/dev/null || true; wait \$pid 2>/dev/null || true
  "
  kill "$checkin" 2>/dev/null || true; wait "$checkin" 2>/dev/null || true
}
# The sign-in wall while idle (23 checked in), after a latecomer registers
# on a phone, and gone at the first rolling step.
shootwall() { # size
  local size=$1
  "$bin/makedemo" "$work/wall" --participants 60 --photo-size 900x1200 --force --checkin-code \
    --signin-wall 23 >/dev/null
  export VANTEO_HOME="$work/wall"
  "$bin/checkin" "$work/wall" --bind 127.0.0.1 --port 0 >"$work/checkin.out" 2>&1 & checkin=$!
  for _ in $(seq 50); do grep -q "checkin url" "$work/checkin.out" && break; sleep 0.1; done
  local url photo
  url="$(sed -n 's/^checkin url //p' "$work/checkin.out" | head -1)"
  photo="$(ls "$work/wall/photo/"*.jpg | sed -n 40p)"
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
    '$bin/Vanteo' & pid=\$!
    sleep 5
    import -window root 'shots/drawscreen-$size-wall.png'
    curl -s -o /dev/null -F 't=${url##*t=}' -F 'name=欧阳晓雯' -F 'photo=@$photo;type=image/jpeg' \
      '${url%%/?t=*}/register'
    sleep 4
    import -window root 'shots/drawscreen-$size-wall-latecomer.png'
    xdotool key space; sleep 0.3
    import -window root 'shots/drawscreen-$size-wall-rolling.png'
    kill \$pid 2>/dev/null || true; wait \$pid 2>/dev/null || true
  "
  kill "$checkin" 2>/dev/null || true; wait "$checkin" 2>/dev/null || true
}
shoot 1024x768 1
shoot 1366x768 1
shoot 1920x1080 1
shoot 3840x2160 2
shootwall 1920x1080
shootwall 1366x768
ls shots/drawscreen-*.png
