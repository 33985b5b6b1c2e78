# Sourced by the test servers' scripts (radicale, xandikos): what starting and stopping one on 127.0.0.1 share.

# A port the system has free now.
free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start_detached <folder> <command...>: runs the command detached, with no descriptor but <folder>/log, and its
# process id in <folder>/pid. ctest waits for every pipe it handed out to close, and a server that kept another
# test's pipe would hold that test until its timeout.
start_detached() {
  local dir=$1
  shift
  /usr/bin/python3 - "$dir" "$@" >"$dir/pid" <<'PY'
import subprocess, sys
d = sys.argv[1]
server = subprocess.Popen(sys.argv[2:], stdin=subprocess.DEVNULL, stdout=open(d + "/log", "w"),
                          stderr=subprocess.STDOUT, start_new_session=True, close_fds=True)
print(server.pid)
PY
}

# wait_until_answers <folder> <url> <name>: writes <folder>/url once the server answers at <url>; fails with its
# log as soon as the server has ended, or when it has not answered within 60 s, which only bounds a hang.
wait_until_answers() {
  local dir=$1 url=$2 name=$3 end=$((SECONDS + 60))
  until curl -s -o /dev/null -u test:any "$url/"; do
    if ! kill -0 "$(cat "$dir/pid")" 2>/dev/null || ((SECONDS >= end)); then
      echo "$name did not start:" >&2
      cat "$dir/log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "$url" >"$dir/url"
}

# stop_server <folder>: ends the server and every process it started (PHP's workers, Cyrus's services, the
# database's backends): start_detached made it the leader of a process group of its own.
stop_server() {
  local dir=$1
  [ -f "$dir/pid" ] && kill -- "-$(cat "$dir/pid")" 2>/dev/null || true
  rm -f "$dir/pid"
}
